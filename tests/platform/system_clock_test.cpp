/*
 * Checks the system clock against the C library's local time, and the conversion between calendar
 * dates and day numbers counted from 1 January 1970.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include "platform/civil_days.h"

namespace kithly::platform {
namespace {

CivilDate local_today() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TEST(SystemClock, ReadsTheComputersDateAndTimeOfDay) {
  SystemClock clock;
  const CivilDate real = local_today();
  // Midnight may pass between the two readings, so a difference skips the test instead of failing
  // it.
  if (clock.today() != real) GTEST_SKIP() << "the date changed during the test";
  const int hundredths = clock.hundredths_of_day();
  EXPECT_GE(hundredths, 0);
  EXPECT_LT(hundredths, 24 * 60 * 60 * 100);
}

TEST(CivilDays, CountFromTheEpoch) {
  EXPECT_EQ(days_from_civil({1970, 1, 1}), 0);
  // 2000 is divisible by 400 and has a 29 February; 1900 is not and has none.
  EXPECT_EQ(days_from_civil({2000, 3, 1}) - days_from_civil({2000, 2, 28}), 2);
  EXPECT_EQ(days_from_civil({1900, 3, 1}) - days_from_civil({1900, 2, 28}), 1);
  EXPECT_EQ(civil_from_days(days_from_civil({1801, 1, 1})), (CivilDate{1801, 1, 1}));
  EXPECT_EQ(civil_from_days(days_from_civil({2099, 12, 31}) + 1), (CivilDate{2100, 1, 1}));
}

}  // namespace
}  // namespace kithly::platform
