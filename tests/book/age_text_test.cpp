/*
 * Checks the age text made from two day numbers, birth and today, and a width. The unit grows with
 * the age: days up to 60, then whole months up to 24, then whole years. A birth after today is
 * tried again a century earlier, and where that gives no usable date the whole width is filled
 * with asterisks.
 */
#include "book/age_text.h"

#include <gtest/gtest.h>

#include "base/dates.h"

namespace kithly::book {
namespace {

struct AgeCase {
  base::Date birth;
  base::Date today;
  const char* text;
};

TEST(AgeText, UnitChangesWithTheAge) {
  const AgeCase cases[] = {
      {{2024, 6, 15}, {2024, 6, 15}, "0 DAYS"},
      {{2024, 6, 5}, {2024, 6, 15}, "10 DAYS"},
      {{2024, 4, 16}, {2024, 6, 15}, "60 DAYS"},
      {{2024, 4, 15}, {2024, 6, 15}, "2 MOS"},  // 61 days
      {{2023, 6, 15}, {2024, 6, 15}, "12 MOS"},
      {{2023, 5, 15}, {2024, 6, 15}, "13 MOS"},
      {{2022, 6, 15}, {2024, 6, 15}, "24 MOS"},
      {{2022, 5, 15}, {2024, 6, 15}, "2 YRS"},
      {{2021, 6, 15}, {2024, 6, 15}, "3 YRS"},
      {{1994, 6, 16}, {2024, 6, 15}, "29 YRS"},
      {{1994, 6, 15}, {2024, 6, 15}, "30 YRS"},
      {{1994, 6, 14}, {2024, 6, 15}, "30 YRS"},
      {{1924, 6, 15}, {2024, 6, 15}, "100 YRS"},
      {{2023, 6, 16}, {2024, 6, 15}, "11 MOS"},  // a day short of a month boundary
      {{2024, 1, 31}, {2024, 3, 30}, "59 DAYS"},
  };
  for (const AgeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(age_text(base::to_day_number(c.birth.year, c.birth.month, c.birth.day),
                       base::to_day_number(c.today.year, c.today.month, c.today.day), 7),
              c.text);
  }
}

TEST(AgeText, BirthdayAfterTodayIsCountedACenturyEarlier) {
  std::int32_t today = base::to_day_number(2024, 6, 15);
  // 2050 becomes 1950, and from there to 2024 is 74 years.
  EXPECT_EQ(age_text(base::to_day_number(2050, 6, 15), today, 7), "74 YRS");
  // One day ahead of today becomes 16 June 1924, whose hundredth birthday is still a day off,
  // hence 99.
  EXPECT_EQ(age_text(base::to_day_number(2024, 6, 16), today, 7), "99 YRS");
  // Born before 1801 once moved back: still counted.
  EXPECT_EQ(age_text(base::to_day_number(1850, 3, 1), base::to_day_number(1849, 1, 1), 7),
            "98 YRS");
}

TEST(AgeText, AsterisksWhenNoAgeCanBeTold) {
  std::int32_t today = base::to_day_number(1850, 6, 15);
  // Later than today even a century earlier.
  EXPECT_EQ(age_text(base::to_day_number(1990, 1, 1), today, 6), "******");
  // 29 February 2096 taken back to 1996 exists; 29 February 2000 taken to 1900 does not.
  EXPECT_EQ(age_text(base::to_day_number(2000, 2, 29), base::to_day_number(1950, 1, 1), 7),
            "*******");
  // The 28th birthday would fall on 29 February 2024, after this 1 January, so 27 whole years have
  // passed.
  EXPECT_EQ(age_text(base::to_day_number(2096, 2, 29), base::to_day_number(2024, 1, 1), 7),
            "27 YRS");
  // Day number 0 stands for no date, so there is no age to give.
  EXPECT_EQ(age_text(0, today, 6), "******");
}

TEST(AgeText, CutToTheShowingWidth) {
  std::int32_t today = base::to_day_number(2024, 6, 15);
  // The seven characters of "60 DAYS" lose their last one; "45 YRS" has six and stays whole.
  EXPECT_EQ(age_text(base::to_day_number(2024, 4, 16), today, 6), "60 DAY");
  EXPECT_EQ(age_text(base::to_day_number(1924, 6, 15), today, 6), "100 YR");
  EXPECT_EQ(age_text(base::to_day_number(1979, 6, 15), today, 6), "45 YRS");
}

}  // namespace
}  // namespace kithly::book
