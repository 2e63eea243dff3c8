#pragma once

#include <array>
#include <string_view>

// The English month names that a person's birthday month is shown and stored as.
namespace kithly::book {

// "January" .. "December" for 1..12, "0" for any other month number.
inline std::string_view month_name(int month) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return "0";
  return kNames[month - 1];
}

}  // namespace kithly::book
