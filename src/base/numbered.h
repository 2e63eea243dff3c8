#pragma once

#include <string>
#include <string_view>

namespace kithly::base {

// A text followed by a number: "F12", "#300". The number is appended to the text rather
// than the text put in front of the number's own string, which GCC 12 at -O3 misreads as
// an overlapping copy.
inline std::string numbered(std::string_view text, long long number) {
  std::string out(text);
  out += std::to_string(number);
  return out;
}

}  // namespace kithly::base
