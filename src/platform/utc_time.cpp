/*
 * Reads the real-time clock and formats its whole seconds in UTC, whatever the local time zone.
 */
#include "platform/utc_time.h"

#include <time.h>

namespace kithly::platform {

std::string utc_stamp_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[32];
  strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace kithly::platform
