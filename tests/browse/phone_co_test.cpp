#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbered.h"
#include "browse/list_columns.h"
#include "browse/list_session.h"
#include "browse/lists.h"

namespace kithly::browse {
namespace {

using testing::ListSession;
using Rows = std::vector<std::string>;

class PhoneList : public ListSession {};

// The name is read in a width of 34: "Al Ames" takes 7 columns and 27 blanks follow, so a centred
// name would fail. A missing phone is shown as N/A centred in the 13 columns of a phone.
TEST_F(PhoneList, ShowsNamesAsStoredWithPhonesOrNotAvailable) {
  add({.fname = "Al", .lname = "Ames", .h_phone = "(555)123-4567"});
  add({.fname = "Bo", .lname = "Bell", .w_phone = "(555)765-4321"});
  at_wait(
      [&] {
        EXPECT_EQ(text(9, 8, 34), "Al Ames                           ") << "not centred";
        EXPECT_EQ(text(9, 45, 13), "(555)123-4567");
        EXPECT_EQ(text(9, 61, 13), "     N/A     ");
        EXPECT_EQ(text(10, 45, 13), "     N/A     ");
        EXPECT_EQ(text(10, 61, 13), "(555)765-4321");
      },
      "F4");
  run(PHONE_TAB);
}

// The hint replaces the name on screen only. The row still stands for Cher's record, so Enter
// calls the names form with her record number.
TEST_F(PhoneList, AFirstNameWithoutALastNameShowsTheInsertHint) {
  std::uint32_t cher = add({.fname = "Cher", .lname = ""});
  at_wait([&] { EXPECT_EQ(text(9, 8, 34), std::string(kNoneAvailable) + "      "); }, "Enter");
  at_wait([&] { EXPECT_EQ(names_calls.size(), 1u) << "back from the form"; }, "F4");
  run(PHONE_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].action, 2);
  EXPECT_EQ(names_calls[0].pointer, cher);
}

class CompanyList : public ListSession {
 protected:
  // Reads 17 screen rows from row 7 on, at column 20 and 25 wide. Rows past the last company come
  // back as empty strings.
  Rows companies() const { return rows(7, 17, 20, 25); }
};

// Bell has an empty company and is left out, and acme sorts before Bolt because case does not
// count. bar_row counts from 1, so 'ZE' lands on 3 and 'bo' on 2.
TEST_F(CompanyList, ListsPeopleWithACompanyAndJumpsToTypedTextInEitherCase) {
  add({.lname = "Ames", .w_phone = "(555)000-1111", .company = "Zenith"});
  add({.lname = "Bell", .company = ""});
  add({.lname = "Cole", .company = "acme"});
  add({.lname = "Dunn", .company = "Bolt"});
  at_wait(
      [&] {
        EXPECT_EQ(companies(), (Rows{"acme", "Bolt", "Zenith", "", "", "", "", "", "", "", "", "",
                                     "", "", "", "", ""}));
        EXPECT_EQ(text(9, 48, 13), "(555)000-1111");
        EXPECT_EQ(text(7, 48, 13), "     N/A     ");
      },
      "'ZE'");
  at_wait([&] { EXPECT_EQ(bar_row(7, 17, 19), 3); }, "Ctrl-PgUp 'bo'");
  at_wait([&] { EXPECT_EQ(bar_row(7, 17, 19), 2); }, "F4");
  run(CO_TAB);
}

// The company is the key's only component: people of one company are told apart by their
// record when the list positions on a row, so every move finds each of them once.
TEST_F(CompanyList, PeopleOfOneCompanyAreToldApartByTheirRecord) {
  std::vector<std::string> phones;
  for (int i = 0; i < 20; ++i) {
    phones.push_back(base::numbered("(555)000-", 1000 + i));
    add({.lname = base::numbered("P", i), .w_phone = phones.back(), .company = "Acme"});
  }
  auto shown = [&] { return rows(7, 17, 48, 13); };
  // first may be 0 to 3: there are 20 phones and a page takes 17, so a larger value would run past
  // the end of the vector.
  auto phones_from = [&](int first) {
    return Rows(phones.begin() + first, phones.begin() + first + 17);
  };
  std::string down_to_bottom;
  // Sixteen Downs bring the bar to the last of the 17 rows, and the seventeenth scrolls the list
  // by one.
  for (int i = 0; i < 17; ++i) down_to_bottom += " Down";
  keys(down_to_bottom);
  at_wait([&] { EXPECT_EQ(shown(), phones_from(1)) << "one line on"; }, "PgDn");
  at_wait([&] { EXPECT_EQ(shown(), phones_from(3)) << "the last full page"; }, "Down PgUp");
  at_wait([&] { EXPECT_EQ(shown(), phones_from(0)); }, "Home Up");
  at_wait([&] { EXPECT_EQ(shown(), phones_from(0)) << "at the top nothing moves"; }, "F4");
  run(CO_TAB);
}

// Acme Two sorts between Acme and Bolt, so after the refresh it takes the second row. The bar
// stays on that row and no longer marks Bolt, while the report was called with Bolt's record.
TEST_F(CompanyList, F6PrintsTheReportAndRefreshesThePageFromItsFirstRow) {
  add({.lname = "Ames", .company = "Acme"});
  const std::uint32_t bolt = add({.lname = "Bell", .company = "Bolt"});
  while_printing = [&] {
    while_printing = nullptr;
    add({.lname = "Cole", .company = "Acme Two"});  // a change made meanwhile
  };
  keys("Down F6");
  at_wait(
      [&] {
        EXPECT_EQ(companies()[1], "Acme Two");
        EXPECT_EQ(bar_row(7, 17, 19), 2);
      },
      "F4");
  run(CO_TAB);
  ASSERT_EQ(report_calls.size(), 1u);
  EXPECT_EQ(report_calls[0].pointer, bolt) << "the highlighted company is current";
  EXPECT_NE(printed().find("COMPANIES"), std::string::npos);
  EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 0) << "no typeahead pause for F6";
}

}  // namespace
}  // namespace kithly::browse
