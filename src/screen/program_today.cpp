/*
 * Derives the date from the clock on each call plus one shared offset in days. A move replaces the
 * offset, measured from the clock's own date, so repeated moves do not add up.
 */
#include "screen/program_today.h"

#include "platform/civil_days.h"

namespace kithly::screen {
namespace {

int offset_days = 0;

}  // namespace

platform::CivilDate program_today(platform::Clock& clock) {
  return platform::civil_from_days(platform::days_from_civil(clock.today()) + offset_days);
}

void move_program_today(platform::Clock& clock, platform::CivilDate date) {
  offset_days = platform::days_from_civil(date) - platform::days_from_civil(clock.today());
}

void reset_program_today() {
  offset_days = 0;
}

}  // namespace kithly::screen
