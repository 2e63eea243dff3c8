#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/text_source.h"

// The lines of a text between its line breaks (CRLF, LF or CR), read once, a line at a
// time, holding no more of the text than the line being read.
namespace kithly::exchange {

class TextLines {
 public:
  explicit TextLines(TextSource& source) : source_(source) {}

  // The next line into `line`, without its line break; false at the end of the text. A line
  // longer than `longest` bytes gives only its first `longest` and is marked too long; the
  // rest of it is there for more(), and the next call of next() passes over what is left.
  bool next(std::string& line, std::size_t longest);
  bool too_long() const { return too_long_; }
  // The next piece, of up to `longest` bytes, of a line that was too long; false once the
  // line has ended.
  bool more(std::string& piece, std::size_t longest);
  // What ended the last line whose end was read: "\r\n", "\n", "\r", or nothing at the end
  // of the text.
  std::string_view line_break() const { return line_break_; }

 private:
  // The byte at the position, reading on as needed; -1 at the end of the text.
  int peek();
  // Adds the line's bytes to `out` until it holds `longest`; true when the line ended, its
  // break taken.
  bool read_on(std::string& out, std::size_t longest);

  static constexpr std::size_t kReadSize = 64 * 1024;

  TextSource& source_;
  std::string buffer_;
  std::size_t pos_ = 0;  // in buffer_
  bool too_long_ = false;
  bool in_line_ = false;  // a line too long has bytes not read yet
  std::string_view line_break_;
};

}  // namespace kithly::exchange
