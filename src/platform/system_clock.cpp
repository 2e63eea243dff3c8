/*
 * Takes the date and time of day from the real-time clock in local time, and elapsed milliseconds
 * from the monotonic clock, which setting the date does not move.
 */
#include "platform/system_clock.h"

#include <time.h>

namespace kithly::platform {
namespace {

struct LocalNow {
  CivilDate date;
  int hundredths;
};

LocalNow local_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0. 13:45:30.25 gives 49530 * 100 + 25 = 4953025.
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
              static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace

CivilDate SystemClock::today() {
  return local_now().date;
}

int SystemClock::hundredths_of_day() {
  return local_now().hundredths;
}

long long SystemClock::steady_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace kithly::platform
