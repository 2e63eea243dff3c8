#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 437, the PC character set the screen cells and the data files hold: its table,
// a byte at a time, and the text of the data files as UTF-8 and back.
namespace kithly::base::cp437 {

// The character shown for a byte: 0x00 as a blank, 0x01-0x1F and 0x7F as the PC's
// graphic characters.
char32_t to_unicode(std::uint8_t byte);

// The same as UTF-8 text.
std::string_view to_utf8(std::uint8_t byte);

// The byte of a typed character: only printable bytes 0x20-0xFF (0x7F not included),
// nullopt for a character code page 437 does not have.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

}  // namespace kithly::base::cp437

// The text of the data files. Every byte of a field is a character: byte 0 reads as a blank,
// bytes 1-31 and 127 as the PC's graphic characters, and those graphic characters are stored
// back as the same bytes.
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
