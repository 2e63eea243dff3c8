#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8, the encoding of the terminal and of text typed into key scripts.
namespace kithly::base::utf8 {

void append(std::string& out, char32_t code_point);

// Takes one code point off the front of `text`; nullopt (and one byte taken) when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> take(std::string_view& text);

}  // namespace kithly::base::utf8
