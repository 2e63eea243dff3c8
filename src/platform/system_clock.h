#pragma once

#include "platform/platform.h"

namespace kithly::platform {

// The computer's local date and time of day. set_today keeps the difference in days for
// the rest of the run; the computer's clock is never changed.
class SystemClock : public Clock {
 public:
  CivilDate today() override;
  void set_today(CivilDate date) override;
  int hundredths_of_day() override;

 private:
  int offset_days_ = 0;
};

}  // namespace kithly::platform
