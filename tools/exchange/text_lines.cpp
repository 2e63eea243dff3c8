/*
 * Cuts a text into lines from a buffer that peek() refills when it is used up; next() collects a
 * line piece by piece, so it may span several reads.
 */
#include "exchange/text_lines.h"

#include <algorithm>

namespace kithly::exchange {

int TextLines::peek() {
  if (pos_ == buffer_.size()) {
    buffer_.resize(kReadSize);
    buffer_.resize(source_.read(buffer_.data(), kReadSize));
    pos_ = 0;
    if (buffer_.empty()) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextLines::next(std::string& line, std::size_t longest) {
  line.clear();
  too_long_ = false;
  if (peek() == -1) return false;
  while (true) {
    const char* start = buffer_.data() + pos_;
    const char* end = buffer_.data() + buffer_.size();
    const char* brk = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
    // `line` never grows past `longest`, so this cannot wrap; bytes beyond it are consumed but not
    // kept.
    const std::size_t room = longest - line.size();
    const auto piece = static_cast<std::size_t>(brk - start);
    line.append(start, std::min(piece, room));
    too_long_ = too_long_ || piece > room;
    pos_ += piece;
    if (brk != end) break;
    if (peek() == -1) return true;
  }
  const bool cr = buffer_[pos_++] == '\r';
  // peek() may refill the buffer here, so a CRLF split between two reads still counts as one
  // break.
  if (cr && peek() == '\n') ++pos_;
  return true;
}

}  // namespace kithly::exchange
