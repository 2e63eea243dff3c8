#include <gtest/gtest.h>

#include "print/report_format.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace kithly::reports {
namespace {

using testing::Page;
using testing::Person;

class CategoryReports : public testing::ReportTest {
 protected:
  // People of the category with others filed before and after it in category order.
  void add_family(int count) {
    add({.fname = "Al", .lname = "Early", .category = "Aardvarks"});
    add_numbered(count, {.address = "1 Main St", .category = "Family"});
    add({.fname = "Zed", .lname = "Late", .category = "Zoo"});
    // The match is exact: Fay appears on no expected page, although her category differs from the
    // chosen one only in case.
    add({.fname = "Fay", .lname = "Case", .category = "FAMILY"});  // other letter case
    book::CUR_CATEGORY = "Family";
  }
};

Page addresses_page(int number) {
  Page p;
  if (number == 1) {
    p.at(1, 1, " 1/05/90").at(1, 73, " 9:05AM").at(2, 27, "Family").at(2, 43, "Addresses");
    p.at(5, 17, "Name &  Address").at(6, 1, std::string(80, '_'));
  }
  return p.at(56, 39, "PAGE").at(56, 44, print::page_number(static_cast<std::int16_t>(number)));
}

void address_block(Page& p, int first, int i) {
  p.at(first + 1, 16, "Ann " + testing::numbered(i)).at(first + 2, 16, "1 Main St");
  p.at(first + 5, 1, std::string(56, '_'));
}

TEST_F(CategoryReports, AddressesTitleOnPageOneOnlyAndNineBlocksOnLaterPages) {
  add_family(18);
  ADD_CAT_RPT();
  std::vector<Page> expected = {addresses_page(1), addresses_page(2), addresses_page(3)};
  for (int i = 1; i <= 18; ++i) {
    // Page 1: 8 blocks under the 6-line title block; then 9 blocks a page.
    int page = i <= 8 ? 0 : 1 + (i - 9) / 9;
    int first = i <= 8 ? 6 * i + 1 : 6 * ((i - 9) % 9) + 1;
    address_block(expected[page], first, i);
  }
  testing::expect_pages(printed_pages(), expected);
}

TEST_F(CategoryReports, ACategoryWithoutPeoplePrintsTheTitleOfTheChosenCategory) {
  add_family(2);
  book::CUR_CATEGORY = "Friends";
  ADD_CAT_RPT();
  Page p = addresses_page(1);
  // The title comes from CUR_CATEGORY and not from a person found, so it prints even when nobody
  // matches. This overwrites the frame's "Family".
  p.at(2, 27, "Friends");
  testing::expect_pages(printed_pages(), {p});
}

TEST_F(CategoryReports, AddressesAndPhonesWithLabelsAndColons) {
  add({.fname = "Cy",
       .lname = "Driver",
       .address = "2 Elm St",
       .h_phone = "(555)123-4567",
       .phone_label1 = "Car",
       .category = "Family"});
  // Di covers the edge cases. City, state and zip without a street address still give the "No
  // address" text, and the first label loses its outer blanks. The second label fills all 17
  // columns from 43 to 59, which leaves no room for a colon.
  add({.fname = "Di",
       .lname = "Full",
       .city = "Salem",
       .state = "OR",
       .zip = "97301",
       .w_phone = "(555)765-4321",
       .phone_1 = "(555)111-2222",
       .phone_label1 = "  Cell phone  ",
       .phone_2 = "(555)333-4444",
       .phone_label2 = "Seventeen chars!!",
       .category = "Family"});
  book::CUR_CATEGORY = "Family";
  PRN_NAM_ADD();
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 24, "Family").at(1, 40, "Addresses & Phones").at(1, 73, " 9:05AM");
  p.at(5, 6, "Name & Address").at(5, 54, "Phones").at(6, 1, std::string(79, '_'));
  p.at(8, 7, "Cy Driver").at(8, 56, "Home").at(8, 61, "(555)123-4567");
  p.at(9, 7, "2 Elm St").at(9, 56, "Work");
  // A label prints without its number, and a blank label leaves just the colon.
  p.at(10, 43, "Car:").at(11, 43, ":");
  p.at(12, 1, std::string(74, '_'));
  p.at(14, 7, "Di Full").at(14, 56, "Home").at(15, 56, "Work").at(15, 61, "(555)765-4321");
  p.at(16, 43, "Cell phone:").at(16, 61, "(555)111-2222");
  p.at(17, 7, "No address has been entered.").at(17, 43, "Seventeen chars!!");
  p.at(17, 61, "(555)333-4444").at(18, 1, std::string(74, '_'));
  testing::expect_pages(printed_pages(), {p.at(56, 39, "PAGE").at(56, 44, "  1")});
}

}  // namespace
}  // namespace kithly::reports
