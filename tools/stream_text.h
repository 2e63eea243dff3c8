#pragma once

#include <string>

#include "exchange/text_source.h"
#include "platform/stream_input.h"

namespace kithly::tool {

// An open stream as text read piece by piece: first what was read ahead, then the rest.
class StreamText : public exchange::TextSource {
 public:
  StreamText(platform::StreamReader& stream, std::string ahead)
      : stream_(stream), ahead_(std::move(ahead)) {}
  std::size_t read(char* into, std::size_t room) override;
  std::string failure() const override { return failure_; }

 private:
  platform::StreamReader& stream_;
  std::string ahead_;
  std::size_t ahead_used_ = 0;
  std::string failure_;
};

// What a failed read of a stream was, in words.
std::string stream_failure(platform::FileStatus status);

}  // namespace kithly::tool
