#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbered.h"
#include "browse/list_session.h"
#include "browse/lists.h"

namespace kithly::browse {
namespace {

using testing::ListSession;
using testing::Person;
using Rows = std::vector<std::string>;

// Reads the list of all birthdays off the screen, where its 16 rows start at screen row 7.
class BirthdayList : public ListSession {
 protected:
  // Month, day, name and age as the list shows them on row k.
  std::string row_shown(int k) const {
    int r = 6 + k;
    // The name comes back from rows without its trailing blanks, while text keeps the full width,
    // so an expected age is padded to six, as in "3 YRS ".
    return text(r, 16, 2) + "|" + text(r, 21, 2) + "|" + rows(r, 1, 26, 34)[0] + "|" +
           text(r, 63, 6);
  }
  Rows names() const { return rows(7, 16, 26, 34); }
};

TEST_F(BirthdayList, ShowsEachBirthdayWithTheAgeToday) {
  today({2024, 6, 15});
  struct Case {
    base::Date born;
    const char* row;
  };
  // The 1900 birthday shows a question mark instead of an age of 124 years.
  const Case cases[] = {
      {{1900, 3, 5}, " 3| 5|p1900| ?    "}, {{2024, 4, 16}, " 4|16|p60|60 DAY"},
      {{2024, 4, 15}, " 4|15|p61|2 MOS "},  {{2023, 6, 15}, " 6|15|p1y|12 MOS"},
      {{2022, 6, 15}, " 6|15|p2y|24 MOS"},  {{2021, 6, 15}, " 6|15|p3y|3 YRS "},
      {{1924, 6, 15}, " 6|15|p100|100 YR"},
  };
  for (const Case& c : cases) {
    // The name starts after month, day and two bars, six characters in, and ends at the next bar,
    // so the first case gives "p1900".
    std::string name = std::string(c.row).substr(6);
    name = name.substr(0, name.find('|'));
    add({.full_name = name, .lname = name, .bday = c.born});
  }
  add({.lname = "no birthday"});
  at_wait(
      [&] {
        EXPECT_EQ(row_shown(1), cases[0].row);
        // Shown by month and day, not in the order added: 15 April comes before 16 April.
        EXPECT_EQ(row_shown(2), cases[2].row);
        EXPECT_EQ(row_shown(3), cases[1].row);
        EXPECT_EQ(row_shown(4), cases[3].row);
        EXPECT_EQ(row_shown(5), cases[4].row);
        EXPECT_EQ(row_shown(6), cases[5].row);
        EXPECT_EQ(row_shown(7), cases[6].row);
        EXPECT_EQ(names()[7], "") << "people without a birthday are not listed";
        EXPECT_EQ(text(3, 39, 8), " 6/15/24");
      },
      "F4");
  run(BDAY_TABLE);
}

TEST_F(BirthdayList, TheLocatorTakesAMonthNumber) {
  // 36 people, more than the 16 rows, with the days added out of order, so that landing on m3d1
  // also shows that the list sorts by day.
  for (int month = 1; month <= 12; ++month)
    for (int day : {3, 1, 2})
      add({.full_name = base::numbered("m", month).append(base::numbered("d", day)),
           .lname = base::numbered("m", month).append(base::numbered("d", day)),
           .bday = {1980, month, day}});
  struct Case {
    const char* script;
    const char* bar_on;
    const char* locator;
  };
  // There is no month 13, so the bar ends on the last person; a letter leaves it on the first.
  const Case cases[] = {
      {"'3'", "m3d1", " 3"},
      {"'12'", "m12d1", "12"},
      {"'1' Wait:20 '2'", "m12d1", "12"},  // the second digit within the pause
      {"'1' Wait:60 '2'", "m12d1", "12"},  // after a jump to January, still two digits
      {"'1'", "m1d1", " 1"},
      {"'13'", "m12d3", "13"},
      {"'x'", "m1d1", " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    at_wait(
        [&] {
          int bar = bar_row(7, 16, 15);
          // Row 0 would mean that no bar was found, and bar - 1 would then wrap to a huge index.
          ASSERT_GT(bar, 0);
          EXPECT_EQ(names()[static_cast<std::size_t>(bar - 1)], c.bar_on);
          EXPECT_EQ(text(3, 25, 2), c.locator);
        },
        "F4");
    run(BDAY_TABLE);
  }
}

TEST_F(BirthdayList, F6PrintsAndF7OpensTheBirthdaysNearToday) {
  today({2024, 6, 15});
  add({.full_name = "Ames", .lname = "Ames", .bday = {1980, 6, 20}});
  const std::uint32_t bell = add({.full_name = "Bell", .lname = "Bell", .bday = {1980, 9, 1}});
  keys("Down F6");  // a report reads the keys typed while it prints, looking for F4
  at_wait([&] { EXPECT_EQ(names()[1], "Bell"); }, "F7");
  // This check runs inside the near-today list that F7 opened, where Bell's September birthday is
  // outside June and July. The F4 after it returns to the first list, and the next F4 closes that
  // one.
  at_wait(
      [&] {
        EXPECT_EQ(rows(1, 1, 31, 20)[0], "Birthdays═near today");
        EXPECT_EQ(rows(7, 2, 29, 34), (Rows{"Ames", ""}));
      },
      "F4");
  at_wait(
      [&] {
        EXPECT_EQ(text(1, 38, 9), "Birthdays");
        EXPECT_EQ(names()[1], "Bell");
      },
      "F4");
  run(BDAY_TABLE);
  ASSERT_EQ(report_calls.size(), 1u);
  EXPECT_EQ(report_calls[0].pointer, bell) << "printed from the highlighted person";
  EXPECT_NE(printed().find("Birthdays"), std::string::npos);
}

// Reads the near-today list as lines such as "5 june 20", days to go and name, from screen rows 7
// to 23, stopping at the first row without a name.
class NearToday : public ListSession {
 protected:
  Rows shown() const {
    Rows out;
    for (int r = 7; r <= 23; ++r) {
      std::string name = rows(r, 1, 29, 34)[0];
      if (name.empty()) break;
      out.push_back(rows(r, 1, 12, 4)[0] + " " + name);
    }
    return out;
  }
};

TEST_F(NearToday, ListsThisMonthAndTheNextWithTheDaysToGo) {
  today({2024, 6, 15});
  // May and August fall outside the two months. From 15 June, 1 July is 15 + 1 = 16 days off, and
  // 31 July another 30, which makes 46.
  for (auto [name, month, day] : {std::tuple{"may", 5, 30},
                                  {"june 20", 6, 20},
                                  {"june 15", 6, 15},
                                  {"june 1", 6, 1},
                                  {"july 31", 7, 31},
                                  {"july 1", 7, 1},
                                  {"august", 8, 1}})
    add({.full_name = name, .lname = name, .bday = {1970, month, day}});
  at_wait(
      [&] {
        EXPECT_EQ(shown(),
                  (Rows{"Past june 1", "0 june 15", "5 june 20", "16 july 1", "46 july 31"}));
        EXPECT_EQ(text(3, 40, 8), " 6/15/24");
      },
      "'ab' Backspace F4");
  run(TWOWEEK_TAB);
  // Typed letters must not start a wait for more, so the clock stands still.
  EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 0) << "no locator, no pause";
}

// In December the list runs on into January, the days to go counted into the new year;
// its pages and one-line moves go over the end of the year both ways.
TEST_F(NearToday, InDecemberJanuaryFollowsDecember) {
  today({2023, 12, 30});
  add({.full_name = "jan 2", .lname = "jan", .bday = {1970, 1, 2}});
  add({.full_name = "dec 31", .lname = "dec", .bday = {1970, 12, 31}});
  add({.full_name = "nov", .lname = "nov", .bday = {1970, 11, 30}});
  add({.full_name = "feb", .lname = "feb", .bday = {1970, 2, 1}});
  add({.full_name = "dec 1", .lname = "dec", .bday = {1970, 12, 1}});
  // Born a year later than "jan 2" yet listed before it, since the order goes by month and day,
  // not by year.
  add({.full_name = "jan 1", .lname = "jan", .bday = {1971, 1, 1}});
  at_wait(
      [&] {
        EXPECT_EQ(shown(), (Rows{"Past dec 1", "1 dec 31", "2 jan 1", "3 jan 2"}));
      },
      "Ctrl-PgDn");
  at_wait(
      [&] {
        EXPECT_EQ(shown(), (Rows{"Past dec 1", "1 dec 31", "2 jan 1", "3 jan 2"}));
        EXPECT_EQ(bar_row(7, 17, 11), 4) << "the last is January's";
      },
      "F4");
  run(TWOWEEK_TAB);
  // An empty page would open the insert form, as the last test shows, and the call would be
  // recorded here.
  EXPECT_TRUE(names_calls.empty()) << "no page came out empty";
}

TEST_F(NearToday, InDecemberPagesAndLinesGoOverTheNewYear) {
  today({2023, 12, 1});
  add({.full_name = "nov", .bday = {1970, 11, 30}});
  add({.full_name = "feb", .bday = {1970, 2, 1}});
  // 24 birthdays pass the filter and 17 fit the screen, so the first page runs from d01 to j05 and
  // the last from d08 to j12.
  for (int day = 1; day <= 12; ++day) {
    std::string dd = (day < 10 ? "0" : "") + std::to_string(day);
    add({.full_name = "d" + dd, .bday = {1970, 12, day}});
    add({.full_name = "j" + dd, .bday = {1970, 1, day}});
  }
  auto ends = [&] { return Rows{shown().front(), shown().back()}; };
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"0 d01", "35 j05"})); }, "End Down");
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"1 d02", "36 j06"})); }, "Ctrl-PgDn");
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"7 d08", "42 j12"})); }, "Home Up");
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"6 d07", "41 j11"})); }, "PgUp");
  // Only six birthdays came before d07, and only seven follow j05, so both page keys stop at an
  // end with the screen still full.
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"0 d01", "35 j05"})); }, "PgDn");
  at_wait([&] { EXPECT_EQ(ends(), (Rows{"7 d08", "42 j12"})); }, "F4");
  run(TWOWEEK_TAB);
  EXPECT_TRUE(names_calls.empty());
}

// With only one of the two months, or nothing between them in the file, every page and
// move still shows each birthday once.
TEST_F(NearToday, InDecemberEitherMonthAloneOrBothMonthsOnly) {
  struct Case {
    std::vector<base::Date> bdays;
    Rows shown;
  };
  const Case cases[] = {
      {{{1970, 1, 5}, {1970, 3, 1}}, {"6 jan"}},
      {{{1970, 12, 31}, {1970, 11, 1}}, {"1 dec"}},
      {{{1970, 12, 31}, {1970, 1, 5}}, {"1 dec", "6 jan"}},
  };
  today({2023, 12, 30});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.back());
    // The people of the case before are still in the file. Numbers already removed give an error
    // and are skipped.
    for (std::uint32_t k = 1; k <= book::NAMES().highest_record_number(); ++k) {
      book::NAMES().get(k);
      if (book::NAMES().error_code() == 0) book::NAMES().remove();
    }
    for (base::Date d : c.bdays)
      add({.full_name = d.month == 1 ? "jan" : d.month == 12 ? "dec" : "other", .bday = d});
    at_wait([&] { EXPECT_EQ(shown(), c.shown); }, "Ctrl-PgDn");
    at_wait([&] { EXPECT_EQ(shown(), c.shown) << "the last page"; }, "Ctrl-PgUp");
    at_wait([&] { EXPECT_EQ(shown(), c.shown) << "the first page"; }, "PgDn Down");
    at_wait([&] { EXPECT_EQ(shown(), c.shown) << "forward at the end"; }, "PgUp Up");
    at_wait([&] { EXPECT_EQ(shown(), c.shown) << "back at the start"; }, "F4");
    run(TWOWEEK_TAB);
    EXPECT_TRUE(names_calls.empty()) << "no page came out empty";
  }
}

TEST_F(NearToday, TheLeapDayCountsOnIntoMarch) {
  today({2023, 2, 20});
  add({.full_name = "leap", .lname = "leap", .bday = {2000, 2, 29}});
  // 2023 has no 29 February, so the birthday counts as the day after the 28th: 8 + 1 = 9.
  at_wait([&] { EXPECT_EQ(shown(), (Rows{"9 leap"})); }, "F4");
  run(TWOWEEK_TAB);
}

TEST_F(NearToday, PagesHoldFilteredRecordsOnly) {
  today({2024, 3, 10});
  // People in February and May surround the 21 that pass the filter, so a page that counted them
  // too would come out short.
  for (int i = 1; i <= 20; ++i) {
    add({.full_name = "feb", .lname = "feb", .bday = {1970, 2, 1 + i % 28}});
    add({.full_name = base::numbered("m", 100 + i), .lname = "march", .bday = {1970, 3, i}});
    add({.full_name = "may", .lname = "may", .bday = {1970, 5, i}});
  }
  add({.full_name = "april", .lname = "april", .bday = {1970, 4, 2}});
  keys("Ctrl-PgDn");
  at_wait(
      [&] {
        Rows s = shown();
        ASSERT_EQ(s.size(), 17u);
        EXPECT_EQ(s.front(), "Past m105");
        EXPECT_EQ(s.back(), "23 april");
        EXPECT_EQ(bar_row(7, 17, 11), 17);
      },
      "PgUp");
  at_wait([&] { EXPECT_EQ(shown().front(), "Past m101"); }, "F4");
  run(TWOWEEK_TAB);
}

TEST_F(NearToday, OneLineMovesStopAtTheFiltersEnds) {
  today({2024, 6, 15});
  add({.full_name = "may", .lname = "may", .bday = {1970, 5, 31}});
  // 18 people for 17 rows, so exactly one line can scroll in at the bottom.
  for (int day = 1; day <= 18; ++day)
    add({.full_name = base::numbered("j", 100 + day), .lname = "j", .bday = {1970, 7, day}});
  add({.full_name = "august", .lname = "august", .bday = {1970, 8, 1}});
  auto names = [&] { return rows(7, 17, 29, 34); };
  keys("Up");
  at_wait([&] { EXPECT_EQ(names().front(), "j101") << "May is before the filter"; }, "End Down");
  at_wait([&] { EXPECT_EQ(names().back(), "j118"); }, "Down");
  at_wait(
      [&] {
        EXPECT_EQ(names().back(), "j118") << "August is after it";
        EXPECT_EQ(bar_row(7, 17, 11), 17);
      },
      "F4");
  run(TWOWEEK_TAB);
}

TEST_F(NearToday, NoBirthdaysOpensTheInsertFormAndCancellingEndsTheList) {
  today({2024, 6, 15});
  add({.full_name = "jan", .lname = "jan", .bday = {1970, 1, 2}});
  // No check or key is queued, so the list must end by itself once the form is cancelled.
  run(TWOWEEK_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].action, 1);
}

}  // namespace
}  // namespace kithly::browse
