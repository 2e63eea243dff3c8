/*
 * Converts text between code page 437 and UTF-8, copying runs of printable ASCII unchanged and
 * translating other characters one at a time. The way to UTF-8 takes any byte, while the way back
 * gives up at the first character that has none.
 */
#include "base/cp437_text.h"

#include <cstdio>

#include "base/cp437.h"
#include "base/utf8.h"

namespace kithly::base {

// Tries the printable bytes first, then looks for the same graphic character among bytes 1 to 31
// and 127. Byte 0 is left out of the search because it also shows as a blank, which must become
// 32.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c) {
  if (std::optional<std::uint8_t> printable = base::cp437::from_unicode(c)) return printable;
  // The graphic characters that the keyboard cannot type but a field may hold.
  for (int b = 0x01; b < 0x20; ++b)
    if (base::cp437::to_unicode(static_cast<std::uint8_t>(b)) == c)
      return static_cast<std::uint8_t>(b);
  if (base::cp437::to_unicode(0x7F) == c) return 0x7F;
  return std::nullopt;
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  append_cp437_as_utf8(out, bytes);
  return out;
}

void append_cp437_as_utf8(std::string& out, std::string_view bytes) {
  // Printable ASCII is itself in both, and goes over a run at a time.
  auto plain = [](char b) { return b >= 0x20 && b < 0x7F; };
  out.reserve(out.size() + bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = i;
    while (run < bytes.size() && plain(bytes[run])) ++run;
    out.append(bytes.data() + i, run - i);
    // Taking the byte that ended the run moves the loop on even when the run was empty.
    if (run < bytes.size()) out += base::cp437::to_utf8(static_cast<std::uint8_t>(bytes[run++]));
    i = run;
  }
}

std::optional<std::string> utf8_to_cp437(std::string_view utf8, std::string* problem) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    // Printable ASCII is the same in code page 437.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) >= 0x20 &&
           static_cast<unsigned char>(utf8[ascii]) < 0x7F)
      ++ascii;
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) break;
    std::optional<char32_t> c = base::utf8::take(utf8);
    if (!c) {
      if (problem) *problem = "not valid UTF-8";
      return std::nullopt;
    }
    // Control characters fail here too: a line feed is reported as U+000A, because byte 10 shows
    // as a graphic character.
    std::optional<std::uint8_t> b = unicode_to_cp437(*c);
    if (!b) {
      if (problem) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
        *problem = std::string("the character ") + code + " is not in code page 437";
      }
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

}  // namespace kithly::base
