#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text of the data files, code page 437, as UTF-8 and back. Every byte of a field is
// a character: byte 0 reads as a blank, bytes 1-31 and 127 as the PC's graphic characters,
// and those graphic characters are stored back as the same bytes.
namespace kithly::base {

// The byte that shows `c`; nullopt when the code page has no such character. A blank is
// byte 32, never byte 0.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);

std::string cp437_to_utf8(std::string_view bytes);
// The same, added to the end of `out`.
void append_cp437_as_utf8(std::string& out, std::string_view bytes);
// Nullopt when `utf8` is not valid UTF-8 or holds a character the code page lacks;
// `problem` then says which.
std::optional<std::string> utf8_to_cp437(std::string_view utf8, std::string* problem = nullptr);

}  // namespace kithly::base
