#pragma once

#include <string>
#include <string_view>

// The content lines that vCard and iCalendar share.
namespace kithly::exchange {

// A text value with backslash, comma, semicolon and line break escaped.
std::string escaped_text(std::string_view text);
// A content line folded so that no line is longer than 75 bytes, never inside a
// character, ending in CRLF.
std::string folded_line(std::string_view line);

}  // namespace kithly::exchange
