#pragma once

#include <chrono>
#include <cstdint>

namespace kithly::bench {

// Seconds taken by `work`.
template <typename Work>
double seconds(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the compiler from dropping reads whose results are otherwise unused.
void keep(std::int64_t value);

}  // namespace kithly::bench
