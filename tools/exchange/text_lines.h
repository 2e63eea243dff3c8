#pragma once

#include <cstddef>
#include <string>

#include "exchange/text_source.h"

// The lines of a text between its line breaks (CRLF, LF or CR), read once, a line at a
// time, holding no more of the text than the line being read.
namespace kithly::exchange {

class TextLines {
 public:
  explicit TextLines(TextSource& source) : source_(source) {}

  // The next line into `line`, without its line break; false at the end of the text. A line
  // longer than `longest` bytes keeps only its first `longest` and is marked too long.
  bool next(std::string& line, std::size_t longest);
  bool too_long() const { return too_long_; }

 private:
  // The byte at the position, reading on as needed; -1 at the end of the text.
  int peek();

  static constexpr std::size_t kReadSize = 64 * 1024;

  TextSource& source_;
  std::string buffer_;
  std::size_t pos_ = 0;  // in buffer_
  bool too_long_ = false;
};

}  // namespace kithly::exchange
