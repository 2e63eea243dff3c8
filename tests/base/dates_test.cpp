/*
 * Exercises the calendar that turns a date into a running day number and back. Numbers run from 4
 * for 1 January 1801 to 109211 for 31 December 2099. A bad date gives 0, and a number outside the
 * range gives an empty Date.
 */
#include "base/dates.h"

#include <gtest/gtest.h>

namespace kithly::base {
namespace {

struct DayCase {
  int year, month, day;
  std::int32_t number;
};

TEST(Dates, DayNumbersOfKnownDates) {
  const DayCase cases[] = {
      {1801, 1, 1, 4},      {1801, 1, 2, 5},      {1801, 12, 31, 368},
      {1802, 1, 1, 369},    {1900, 2, 28, 36221}, {1900, 3, 1, 36222},  // 1900 has no 29 February
      {2000, 2, 29, 72746}, {2000, 3, 1, 72747},  {2099, 12, 31, 109211},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
    EXPECT_EQ(to_day_number(c.year, c.month, c.day), c.number);
    EXPECT_EQ(from_day_number(c.number), (Date{c.year, c.month, c.day}));
  }
  EXPECT_EQ(last_day_number(), 109211);
}

TEST(Dates, InvalidDatesAreZero) {
  const Date invalid[] = {{1800, 12, 31}, {2100, 1, 1},  {1900, 2, 29},
                          {2001, 2, 29},  {2024, 4, 31}, {2024, 0, 1},
                          {2024, 13, 1},  {2024, 1, 0},  {0, 0, 0}};
  for (const Date& d : invalid) {
    SCOPED_TRACE(testing::Message() << d.year << '-' << d.month << '-' << d.day);
    EXPECT_EQ(to_day_number(d.year, d.month, d.day), 0);
  }
  EXPECT_EQ(to_day_number(2024, 2, 29), to_day_number(2024, 3, 1) - 1);
}

TEST(Dates, OutOfRangeDayNumbersHaveNoMonthOrDay) {
  // 3 and 109212 lie one step outside the valid range on either side.
  for (std::int32_t day : {0, 1, 3, -5, 109212, 2147483647}) {
    SCOPED_TRACE(day);
    EXPECT_EQ(from_day_number(day), Date{});
    EXPECT_EQ(month_of(day), 0);
    EXPECT_EQ(from_day_number(day).day, 0);
  }
}

TEST(Dates, EveryValidDayRoundTrips) {
  Date previous = from_day_number(kFirstDayNumber);
  for (std::int32_t n = kFirstDayNumber + 1; n <= last_day_number(); ++n) {
    Date d = from_day_number(n);
    ASSERT_EQ(to_day_number(d.year, d.month, d.day), n);
    // Round trips alone would pass with a shuffled numbering, so each date must also follow the
    // one before: the next day of the month, or the first of the next month, with December leading
    // into January.
    bool next_day = d.day == previous.day + 1 && d.month == previous.month;
    bool next_month =
        d.day == 1 && (d.month == previous.month + 1 ||
                       (d.month == 1 && previous.month == 12 && d.year == previous.year + 1));
    ASSERT_TRUE(next_day || next_month) << n;
    previous = d;
  }
}

TEST(Dates, LeapYears) {
  EXPECT_TRUE(is_leap(2000));
  EXPECT_TRUE(is_leap(2024));
  // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is.
  EXPECT_FALSE(is_leap(1900));
  EXPECT_FALSE(is_leap(2023));
  EXPECT_EQ(days_in_month(1900, 2), 28);
  EXPECT_EQ(days_in_month(2000, 2), 29);
}

}  // namespace
}  // namespace kithly::base
