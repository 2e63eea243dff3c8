#include <gtest/gtest.h>

#include "base/numbered.h"
#include "print/report_format.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace kithly::reports {
namespace {

using testing::Page;
using testing::Person;

class BirthdayReports : public testing::ReportTest {};

// Today is 5 January 1990.
TEST_F(BirthdayReports, BannersOnlyForMonthsWithBirthdays) {
  add({.fname = "Jo",
       .lname = "March",
       .address = "3 Oak St",
       .city = "Salem",
       .state = "OR",
       .zip = "97301",
       .bday = {1950, 3, 9},
       .h_phone = "(555)123-4567"});
  // From 20 January 1989 to 5 January 1990 only 11 full months have passed, so the age is expected
  // as 11 MOS and not in years.
  add({.fname = "Al",
       .lname = "Late",
       .address = "4 Elm St",
       .bday = {1989, 1, 20},
       .w_phone = "(555)765-4321"});
  // A birth year of 1900 counts as unknown: the day still prints, but the age comes out as a
  // question mark.
  add({.fname = "Bea", .lname = "Early", .address = "5 Ash St", .bday = {1900, 1, 2}});
  // Having no birthday, this person has no place on the expected page.
  add({.fname = "No", .lname = "Birthday", .address = "6 Fir St"});
  ALL_BDAY_RPT();
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 72, " 9:05AM").at(3, 36, "Birthdays");
  p.at(5, 7, "Day").at(5, 18, "Name/Address").at(6, 1, std::string(79, '_'));
  p.at(13, 1, "*******")
      .at(13, 10, "January")
      .at(13, 19, "*******")
      .at(14, 1, std::string(79, '*'));
  p.at(16, 9, "2").at(16, 15, "Bea Early").at(16, 58, "Home:").at(17, 15, "5 Ash St");
  p.at(17, 58, "Work:").at(19, 53, "Age today:").at(19, 67, "?").at(20, 17, std::string(49, '_'));
  p.at(22, 8, "20").at(22, 15, "Al Late").at(22, 58, "Home:").at(23, 15, "4 Elm St");
  p.at(23, 58, "Work:").at(23, 64, "(555)765-4321").at(25, 53, "Age today:").at(25, 65, "11 MOS");
  p.at(26, 17, std::string(49, '_'));
  p.at(33, 1, "*******").at(33, 11, "March").at(33, 19, "*******").at(34, 1, std::string(79, '*'));
  p.at(36, 9, "9").at(36, 15, "Jo March").at(36, 58, "Home:").at(36, 64, "(555)123-4567");
  p.at(37, 15, "3 Oak St").at(37, 58, "Work:").at(39, 15, "Salem OR 97301");
  p.at(39, 53, "Age today:").at(39, 65, "39 YRS").at(40, 17, std::string(49, '_'));
  testing::expect_pages(printed_pages(), {p});
}

TEST_F(BirthdayReports, CategoryBirthdaysSkipOtherCategories) {
  add({.fname = "Fi",
       .lname = "Fam",
       .address = "1 Elm St",
       .bday = {1989, 12, 6},
       .category = "Family"});
  // This birthday on 1 February would print ahead of Ga's on the 28th if the report ignored the
  // category.
  add({.fname = "Wo",
       .lname = "Rker",
       .address = "2 Elm St",
       .bday = {1960, 2, 1},
       .category = "Work"});
  add({.fname = "Ga",
       .lname = "Fam",
       .address = "3 Elm St",
       .bday = {1980, 2, 28},
       .category = "Family"});
  book::CUR_CATEGORY = "Family";
  CAT_BDAY_RPT();
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 72, " 9:05AM").at(2, 27, "Birthdays for").at(2, 41, "Family");
  p.at(5, 8, "Day").at(5, 18, "Name/Address").at(6, 1, std::string(79, '_'));
  p.at(13, 1, "*******").at(13, 10, "February").at(13, 19, "*******");
  p.at(14, 1, std::string(79, '*'));
  p.at(16, 8, "28").at(16, 15, "Ga Fam").at(16, 58, "Home:").at(17, 15, "3 Elm St");
  p.at(17, 58, "Work:")
      .at(19, 53, "Age today:")
      .at(19, 64, "9 YRS")
      .at(20, 19, std::string(45, '_'));
  p.at(27, 1, "*******").at(27, 10, "December").at(27, 19, "*******");
  p.at(28, 1, std::string(79, '*'));
  p.at(30, 9, "6").at(30, 15, "Fi Fam").at(30, 58, "Home:").at(31, 15, "1 Elm St");
  // From 6 December 1989 to 5 January 1990 is 30 days, one short of a full month, so the age is
  // given in days.
  p.at(31, 58, "Work:")
      .at(33, 53, "Age today:")
      .at(33, 64, "30 DAY")
      .at(34, 19, std::string(45, '_'));
  testing::expect_pages(printed_pages(), {p});
}

Page month_page(const std::string& month) {
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 72, " 9:05AM").at(5, 32, month).at(5, 42, "Birthdays");
  p.at(9, 9, "Day").at(9, 20, "Name/Address").at(10, 1, std::string(79, '*'));
  return p.at(56, 36, "PAGE").at(56, 41, "  1");
}

TEST_F(BirthdayReports, OneMonthWithAnUnknownBirthYear) {
  add({.fname = "Un", .lname = "Known", .address = "1 Elm St", .bday = {1900, 5, 1}});
  add({.fname = "Jun", .lname = "Person", .address = "2 Elm St", .bday = {1950, 6, 1}});
  add({.fname = "Old", .lname = "Timer", .address = "3 Elm St", .bday = {1889, 5, 10}});
  book::PICKED_MONTH = "5";
  BDAY_MO_RPT();
  Page p = month_page("May");
  p.at(12, 10, "1").at(12, 16, "Un Known").at(12, 57, "Home:").at(13, 16, "1 Elm St");
  p.at(13, 57, "Work:").at(15, 52, "Age today:").at(15, 65, "?").at(16, 15, std::string(52, '_'));
  p.at(18, 9, "10").at(18, 16, "Old Timer").at(18, 57, "Home:").at(19, 16, "3 Elm St");
  // Born on 10 May 1889, Old Timer is past 100 but not yet 101. The expected text is six
  // characters long, as 39 YRS is, which leaves YR without its S.
  p.at(19, 57, "Work:")
      .at(21, 52, "Age today:")
      .at(21, 63, "100 YR")
      .at(22, 15, std::string(52, '_'));
  testing::expect_pages(printed_pages(), {p});
}

TEST_F(BirthdayReports, SevenPeopleAMonthPageAndEveryPageTitledWithTheMonth) {
  for (int day = 1; day <= 8; ++day)
    add({.fname = "Ann", .lname = testing::numbered(day), .bday = {1950, 5, day}});
  // Someone in a later month is on file too, and must neither appear nor change the title of the
  // second page.
  add({.fname = "Jun", .lname = "Person", .bday = {1950, 6, 1}});
  book::PICKED_MONTH = "5";
  BDAY_MO_RPT();
  Page first = month_page("May");
  Page second = month_page("May").at(56, 41, "  2");
  for (int day = 1; day <= 8; ++day) {
    Page& p = day <= 7 ? first : second;
    int top = 11 + 6 * ((day - 1) % 7);
    p.at(top + 1, 10, std::to_string(day)).at(top + 1, 16, "Ann " + testing::numbered(day));
    p.at(top + 1, 57, "Home:").at(top + 2, 57, "Work:");
    p.at(top + 4, 16, "No address has been entered.").at(top + 4, 52, "Age today:");
    p.at(top + 4, 63, "39 YRS").at(top + 5, 15, std::string(52, '_'));
  }
  testing::expect_pages(printed_pages(), {first, second});
}

// Each section is placed on its own: a banner that fits stays on the page even when the
// first person of its month goes to the next one.
TEST_F(BirthdayReports, ABannerCanEndAPageWhileItsFirstPersonOpensTheNext) {
  for (int day = 10; day <= 14; ++day)
    add({.fname = "Jan", .lname = testing::numbered(day), .bday = {1950, 1, day}});
  add({.fname = "Feb", .lname = "Person", .bday = {1950, 2, 1}});
  ALL_BDAY_RPT();
  auto page = [] {
    Page p;
    p.at(1, 1, " 1/05/90").at(1, 72, " 9:05AM").at(3, 36, "Birthdays");
    return p.at(5, 7, "Day").at(5, 18, "Name/Address").at(6, 1, std::string(79, '_'));
  };
  auto person = [](Page& p, int top, int day, const std::string& name) {
    // A one-digit day gets a leading blank, so that its digit stands in column 9 under the units
    // of 10 to 14.
    p.at(top + 1, 8, base::numbered(day < 10 ? " " : "", day));
    p.at(top + 1, 15, name).at(top + 1, 58, "Home:").at(top + 2, 58, "Work:");
    p.at(top + 4, 15, "No address has been entered.").at(top + 4, 53, "Age today:");
    p.at(top + 4, 65, "39 YRS").at(top + 5, 17, std::string(49, '_'));
  };
  auto banner = [](Page& p, int top, const std::string& month) {
    p.at(top + 6, 1, "*******").at(top + 6, 9, month).at(top + 6, 19, "*******");
    p.at(top + 7, 1, std::string(79, '*'));
  };
  Page first = page();
  banner(first, 7, print::centred_month("January"));
  for (int day = 10; day <= 14; ++day)
    person(first, 15 + 6 * (day - 10), day, "Jan " + testing::numbered(day));
  banner(first, 45, print::centred_month("February"));  // lines 45 to 52 of 54
  Page second = page();
  person(second, 7, 1, "Feb Person");
  testing::expect_pages(printed_pages(), {first, second});
}

TEST_F(BirthdayReports, AMonthWithoutBirthdaysStillPrintsItsPage) {
  add({.fname = "Jun", .lname = "Person", .bday = {1950, 6, 1}});
  // The month is accepted with a leading zero as well; other tests here pass a plain "5".
  book::PICKED_MONTH = "07";
  BDAY_MO_RPT();
  testing::expect_pages(printed_pages(), {month_page("July")});
}

TEST_F(BirthdayReports, AnEmptyFileGivesABlankBanner) {
  // With nobody on file the report still prints one page, whose banner has its stars but no month
  // name.
  ALL_BDAY_RPT();
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 72, " 9:05AM").at(3, 36, "Birthdays");
  p.at(5, 7, "Day").at(5, 18, "Name/Address").at(6, 1, std::string(79, '_'));
  p.at(13, 1, "*******").at(13, 19, "*******").at(14, 1, std::string(79, '*'));
  testing::expect_pages(printed_pages(), {p});
}

}  // namespace
}  // namespace kithly::reports
