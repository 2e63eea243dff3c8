#pragma once

#include <stdexcept>
#include <string>

namespace kithly::bench {

// A workload that cannot go on. Thrown to main, which names it and removes the benchmark's
// folder, the stores and programs of the workload closed on the way.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& what) {
  throw Failure(what);
}

}  // namespace kithly::bench
