#pragma once

#include <cstdint>
#include <functional>

// How a code page 437 character is drawn on a terminal whose locale is not UTF-8: lines,
// shades and blocks with the terminal's own line-drawing set, other characters through the
// locale's character set, and a plain ASCII look-alike where neither has the glyph.
namespace kithly::platform {

struct NarrowGlyph {
  enum class Kind { line_drawing, character };
  Kind kind = Kind::character;
  // For line_drawing the letter that names it in the line-drawing set (VT100's: 'q' is a
  // horizontal line, 'l' an upper left corner); else the character (Unicode).
  char32_t code = U' ';
  bool operator==(const NarrowGlyph&) const = default;
};

// `locale_has` tells whether the locale's character set holds a Unicode character,
// `line_set_has` whether the terminal's line-drawing set holds the glyph a letter names.
NarrowGlyph narrow_glyph(std::uint8_t byte, const std::function<bool(char32_t)>& locale_has,
                         const std::function<bool(char)>& line_set_has);

}  // namespace kithly::platform
