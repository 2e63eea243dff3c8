#include "exchange/write_failure.h"

namespace kithly::exchange {

std::string write_failure_text(platform::FileStatus status) {
  switch (status) {
    // A file is made only in a folder that is there.
    case platform::FileStatus::not_found:
      return "no such folder";
    case platform::FileStatus::permission_denied:
      return "permission denied";
    case platform::FileStatus::no_space:
      return "the disk is full";
    default:
      return "cannot be written";
  }
}

}  // namespace kithly::exchange
