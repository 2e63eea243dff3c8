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

bool TextLines::read_on(std::string& out, std::size_t longest) {
  while (peek() != -1) {
    const char* start = buffer_.data() + pos_;
    const char* end = buffer_.data() + buffer_.size();
    const char* brk = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t room = longest - out.size();
    const auto piece = static_cast<std::size_t>(brk - start);
    if (piece > room) {
      out.append(start, room);
      pos_ += room;
      return false;
    }
    out.append(start, piece);
    pos_ += piece;
    if (brk == end) continue;
    const bool cr = buffer_[pos_++] == '\r';
    const bool crlf = cr && peek() == '\n';
    if (crlf) ++pos_;
    line_break_ = crlf ? "\r\n" : cr ? "\r" : "\n";
    return true;
  }
  line_break_ = {};
  return true;
}

bool TextLines::next(std::string& line, std::size_t longest) {
  line.clear();
  while (in_line_ && more(line, kReadSize)) line.clear();
  too_long_ = false;
  if (peek() == -1) return false;
  too_long_ = in_line_ = !read_on(line, longest);
  return true;
}

bool TextLines::more(std::string& piece, std::size_t longest) {
  piece.clear();
  if (!in_line_) return false;
  in_line_ = !read_on(piece, longest);
  return true;
}

}  // namespace kithly::exchange
