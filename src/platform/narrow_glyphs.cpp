#include "platform/narrow_glyphs.h"

#include <string_view>

#include "base/code_page_437.h"

namespace kithly::platform {
namespace {

// The line-drawing letter of each byte 0xB0-0xDF: shades (light 'h', others 'a'), box
// lines, and blocks ('0'). The set has single lines only: double and mixed lines are drawn
// single, and the half blocks whole.
constexpr std::string_view kLinesAndShades = "haaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
constexpr char kBoard = 'h';
constexpr char kCheckerBoard = 'a';

// Symbols the line-drawing set also has, for a locale without them.
struct SymbolLetter {
  std::uint8_t byte;
  char32_t letter;
};
constexpr SymbolLetter kSymbols[] = {
    {0x04, '`'}, {0x07, '~'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x9C, '}'},
    {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},
};

// Plain ASCII look-alikes for 0x00-0x1F, 0x7F-0xAF and 0xE0-0xFF.
constexpr std::string_view kAsciiLow = " oo*****#o#oodd*><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiMiddle =
    "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?"
    "?!<>";
constexpr std::string_view kAsciiHigh = "asGpSsutFOOd8fen=+><()/~o..vn2# ";

char ascii_look_alike(std::uint8_t byte) {
  if (byte < 0x20) return kAsciiLow[byte];
  if (byte < 0xB0) return kAsciiMiddle[byte - 0x7F];
  return kAsciiHigh[byte - 0xE0];
}

}  // namespace

NarrowGlyph narrow_glyph(std::uint8_t byte, const std::function<bool(char32_t)>& locale_has,
                         const std::function<bool(char)>& line_set_has) {
  using Kind = NarrowGlyph::Kind;
  if (byte >= 0xB0 && byte <= 0xDF) {
    const char letter = kLinesAndShades[byte - 0xB0];
    // Many terminals (xterm's) have the checker-board but no board: a light shade drawn
    // as the checker-board still reads as a shade, where the library's stand-in is '#'.
    if (letter == kBoard && !line_set_has(kBoard) && line_set_has(kCheckerBoard)) {
      return {Kind::line_drawing, static_cast<char32_t>(kCheckerBoard)};
    }
    return {Kind::line_drawing, static_cast<char32_t>(letter)};
  }
  const char32_t shown = base::cp437::to_unicode(byte);
  if (shown < 0x7F || locale_has(shown)) return {Kind::character, shown};
  for (const SymbolLetter& symbol : kSymbols) {
    if (symbol.byte == byte) return {Kind::line_drawing, symbol.letter};
  }
  return {Kind::character, static_cast<char32_t>(ascii_look_alike(byte))};
}

}  // namespace kithly::platform
