#pragma once

#include "platform/platform.h"

namespace kithly::platform {

// The computer's local date and time of day.
class SystemClock : public Clock {
 public:
  CivilDate today() override;
  int hundredths_of_day() override;
  long long steady_milliseconds() override;
};

}  // namespace kithly::platform
