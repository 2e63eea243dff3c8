#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Code page 437, the PC character set the screen cells and the data files hold.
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
