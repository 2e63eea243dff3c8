#pragma once

#include <string>

namespace kithly::platform {

// The computer's time now in UTC, written YYYYMMDDTHHMMSSZ as calendar files stamp it.
std::string utc_stamp_now();

}  // namespace kithly::platform
