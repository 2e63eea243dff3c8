#pragma once

#include "platform/platform.h"

namespace kithly::platform {

// Days since 1 January 1970 (negative before), and back.
int days_from_civil(CivilDate date);
CivilDate civil_from_days(int days);

}  // namespace kithly::platform
