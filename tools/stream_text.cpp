/*
 * Feeds a caller from a buffer until that is used up, then from the stream, and turns a failed
 * read into words that stay set.
 */
#include "stream_text.h"

#include <algorithm>

namespace kithly::tool {

std::size_t StreamText::read(char* into, std::size_t room) {
  if (ahead_used_ < ahead_.size()) {
    const std::size_t n = std::min(room, ahead_.size() - ahead_used_);
    std::copy_n(ahead_.data() + ahead_used_, n, into);
    ahead_used_ += n;
    if (ahead_used_ == ahead_.size()) {
      // Swapping with an empty string releases the buffer's memory, which clear() would usually
      // keep.
      std::string().swap(ahead_);
      ahead_used_ = 0;
    }
    return n;
  }
  // After a failure the stream is not read again.
  if (!failure_.empty()) return 0;
  std::size_t got = 0;
  const platform::FileStatus status = stream_.read(into, room, got);
  // Bytes that came with a failure are still returned.
  if (status != platform::FileStatus::ok) failure_ = stream_failure(status);
  return got;
}

std::string stream_failure(platform::FileStatus status) {
  return status == platform::FileStatus::not_found           ? "no such file"
         : status == platform::FileStatus::permission_denied ? "permission denied"
         : status == platform::FileStatus::is_directory      ? "is a folder, not a CSV file"
                                                             : "cannot be read";
}

}  // namespace kithly::tool
