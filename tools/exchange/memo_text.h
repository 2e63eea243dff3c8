#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"

// A memo as lines of text: its lines without trailing blanks and without the empty lines
// at its end, and back.
namespace kithly::exchange {

std::vector<std::string> memo_lines(const book::Memo& memo);

// The lines of `text` between its line breaks (CRLF, LF or CR).
std::vector<std::string> split_lines(std::string_view text);

// Wraps every line longer than the memo's line width at the last blank that lets it fit,
// or at the width when it has none; the blanks at a wrap are dropped, and so are trailing
// blanks and the empty lines at the end. The result may have more lines than a memo holds.
std::vector<std::string> wrap_memo_lines(const std::vector<std::string>& lines);
// One line wrapped the same way, but never at a blank among its first `unbroken` bytes, so
// that a label stays with the start of its value; empty lines are kept.
std::vector<std::string> wrap_memo_line(std::string_view line, std::size_t unbroken);

// Fills the memo from at most Memo::kLines lines, blanking the rest.
void set_memo_lines(book::Memo& memo, const std::vector<std::string>& lines);

}  // namespace kithly::exchange
