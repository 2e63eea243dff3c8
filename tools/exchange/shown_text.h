#pragma once

#include <string>
#include <string_view>

// Text from a file as a message shows it. A file can hold any bytes, and a terminal obeys
// some of them (Esc starts a command, a NUL cuts a C string short), so a message never
// carries them raw.
namespace kithly::exchange {

// `text` with every byte that is not part of printable UTF-8 written as \xNN: the C0 and
// C1 controls, DEL, bytes of no valid UTF-8 character, and the marks that reorder or break
// the line shown (U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069, U+061C).
std::string shown(std::string_view text);

}  // namespace kithly::exchange
