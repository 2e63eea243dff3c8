#pragma once

#include <cstdint>
#include <string>

// The columns the two birthday lists share, for the person in the NAMES buffer.
namespace kithly::browse {

// NAM.MONTH or NAM.DAY in two places.
std::string two_places(std::int16_t number);
// The age today in 6 characters, " ? " for a birthday in the year 1900 (year unknown).
std::string age_today(std::int32_t today);

}  // namespace kithly::browse
