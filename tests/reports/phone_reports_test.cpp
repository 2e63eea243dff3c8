#include <gtest/gtest.h>

#include "print/report_format.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace kithly::reports {
namespace {

using testing::Page;
using testing::Person;

class PhoneReports : public testing::ReportTest {};

// The full heading is repeated on each page of this report.
Page phone_page(int number) {
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 73, " 9:05AM").at(2, 35, "All Phone Numbers");
  p.at(5, 8, "Name").at(5, 44, "Home Phone").at(5, 61, "Work Phone").at(6, 1, std::string(79, '_'));
  return p.at(56, 39, "PAGE").at(56, 44, print::page_number(static_cast<std::int16_t>(number)));
}

Page category_phone_page(int number) {
  Page p;
  // Only the first page has a heading; later ones carry just the page number, which leaves room
  // for people from row 2 on.
  if (number == 1) {
    p.at(1, 1, " 1/05/90").at(1, 73, " 9:05AM").at(2, 26, "Family").at(2, 42, "Phone Numbers");
    p.at(6, 3, "Name").at(7, 1, std::string(80, '_'));
  }
  return p.at(56, 39, "PAGE").at(56, 44, print::page_number(static_cast<std::int16_t>(number)));
}

const Person kWithWork{.w_phone = "(555)765-4321"};

TEST_F(PhoneReports, TwentyFourPeopleAPageRightUnderTheRule) {
  // One more than fits on a page, so exactly one person moves to the second.
  add_numbered(25, kWithWork);
  PHONE_RPT();
  std::vector<Page> expected = {phone_page(1), phone_page(2)};
  for (int i = 1; i <= 25; ++i) {
    Page& p = expected[i <= 24 ? 0 : 1];
    // Two rows each from row 7: person 1 is at 7, person 24 at 53, and person 25 at row 7 of page
    // 2.
    int line = i <= 24 ? 5 + 2 * i : 7;
    // No home phone: its columns stay blank; no extra phones: the second line is empty.
    p.at(line, 3, "Ann " + testing::numbered(i)).at(line, 37, "Home:").at(line, 62, "Work:");
    p.at(line, 68, "(555)765-4321");
  }
  testing::expect_pages(printed_pages(), expected);
}

TEST_F(PhoneReports, ExtraPhonesWithTheirLabelsAndAWholeThirtyFourCharacterName) {
  add({.fname = "Maximiliana",
       .mname = "Q",
       .lname = "Cholmondeley-Feather",
       .h_phone = "(555)123-4567",
       .phone_1 = "(555)111-2222",
       .phone_label1 = "  Cell",
       .phone_label2 = "Fax"});
  PHONE_RPT();
  Page p = phone_page(1);
  // The first name is cut to ten letters, but the whole comes to 34 characters: columns 3 to 36,
  // right up to "Home:" at 37.
  p.at(7, 3, "Maximilian Q. Cholmondeley-Feather").at(7, 37, "Home:").at(7, 43, "(555)123-4567");
  // "Fax" is printed although no second extra number was given.
  p.at(7, 62, "Work:").at(8, 19, "Cell").at(8, 37, "(555)111-2222").at(8, 50, "Fax");
  testing::expect_pages(printed_pages(), {p});
}

TEST_F(PhoneReports, CategoryPhonesFifteenUnderTheTitleThenEighteenAPage) {
  // Belongs to another category and sorts before the Person names, so he would take the first
  // place if he were not left out.
  add({.fname = "Al", .lname = "Other", .category = "Work"});
  add_numbered(16, {.h_phone = "(555)123-4567", .category = "Family"});
  book::CUR_CATEGORY = "Family";
  PHONE_CAT();
  std::vector<Page> expected = {category_phone_page(1), category_phone_page(2)};
  for (int i = 1; i <= 16; ++i) {
    Page& p = expected[i <= 15 ? 0 : 1];
    // Three rows each: person 1 is at row 9 and person 15 at 51, while person 16 opens page 2 at
    // row 2.
    int line = i <= 15 ? 6 + 3 * i : 2;
    p.at(line, 1, "Ann " + testing::numbered(i))
        .at(line, 32, "Home:")
        .at(line, 37, "(555)123-4567");
    p.at(line + 1, 32, "Work:").at(line + 1, 37, "     N/A");
  }
  testing::expect_pages(printed_pages(), expected);
}

TEST_F(PhoneReports, CategoryPhonesCutTheNameAndShowNotAvailable) {
  add({.fname = "Maximiliana",
       .mname = "Q",
       .lname = "Cholmondeley-Feather",
       .phone_2 = "(555)333-4444",
       .phone_label2 = " Boat ",
       .category = "Family"});
  book::CUR_CATEGORY = "Family";
  PHONE_CAT();
  Page p = category_phone_page(1);
  // Here the name stops at 30 characters, which leaves column 31 blank before "Home:".
  p.at(9, 1, "Maximilian Q. Cholmondeley-Fea").at(9, 32, "Home:").at(9, 37, "     N/A");
  p.at(10, 32, "Work:").at(10, 37, "     N/A").at(10, 50, "Boat").at(10, 68, "(555)333-4444");
  testing::expect_pages(printed_pages(), {p});
}

}  // namespace
}  // namespace kithly::reports
