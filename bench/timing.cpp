/*
 * Adds values to a volatile total, whose accesses cannot be optimized away.
 */
#include "timing.h"

namespace kithly::bench {

namespace {
volatile std::int64_t sink;
}

void keep(std::int64_t value) {
  sink = sink + value;
}

}  // namespace kithly::bench
