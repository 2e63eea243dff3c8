/*
 * Converts dates through the std::chrono calendar, whose sys_days counts from 1970.
 */
#include "platform/civil_days.h"

#include <chrono>

namespace kithly::platform {

// 1 January 2000 gives 10957. With a valid year and month, a day past the month's end runs on: 31
// April counts as 1 May.
int days_from_civil(CivilDate date) {
  const std::chrono::year_month_day ymd{std::chrono::year(date.year),
                                        std::chrono::month(static_cast<unsigned>(date.month)),
                                        std::chrono::day(static_cast<unsigned>(date.day))};
  return std::chrono::sys_days(ymd).time_since_epoch().count();
}

CivilDate civil_from_days(int days) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(days))};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace kithly::platform
