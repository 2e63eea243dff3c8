#pragma once

#include <cstddef>

namespace kithly::tool {

// A command names this many errors or damaged records at most, then says how many more.
constexpr std::size_t kErrorsShown = 50;

}  // namespace kithly::tool
