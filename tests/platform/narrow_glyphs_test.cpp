#include "platform/narrow_glyphs.h"

#include <gtest/gtest.h>

namespace kithly::platform {
namespace {

using Kind = NarrowGlyph::Kind;

bool ascii_only(char32_t c) {
  return c < 0x80;
}
bool latin1(char32_t c) {
  return c < 0x100;
}
bool full_line_set(char) {
  return true;
}

// The code of a line drawing glyph is the ASCII letter that selects it in that set, such as q for
// a horizontal line.
NarrowGlyph line(char letter) {
  return {Kind::line_drawing, static_cast<char32_t>(letter)};
}
NarrowGlyph character(char32_t c) {
  return {Kind::character, c};
}

TEST(NarrowGlyphs, LinesAndShadesUseTheLineDrawingSetLettersTheLocaleAndTheRestAscii) {
  struct Case {
    std::uint8_t byte;
    NarrowGlyph in_c;
    NarrowGlyph in_latin1;
  };
  const Case cases[] = {
      {'A', character('A'), character('A')},
      {0x00, character(' '), character(' ')},
      {0xC4, line('q'), line('q')},  // single and double lines alike
      {0xCD, line('q'), line('q')},
      {0xB3, line('x'), line('x')},
      {0xBA, line('x'), line('x')},
      {0xDA, line('l'), line('l')},
      {0xC9, line('l'), line('l')},
      {0xD5, line('l'), line('l')},
      {0xBF, line('k'), line('k')},
      {0xC0, line('m'), line('m')},
      {0xD9, line('j'), line('j')},
      {0xBC, line('j'), line('j')},
      {0xC3, line('t'), line('t')},
      {0xB4, line('u'), line('u')},
      {0xC2, line('w'), line('w')},
      {0xC1, line('v'), line('v')},
      {0xC5, line('n'), line('n')},
      {0xCE, line('n'), line('n')},
      {0xB0, line('h'), line('h')},  // light shade
      {0xB1, line('a'), line('a')},
      {0xB2, line('a'), line('a')},
      {0xDB, line('0'), line('0')},
      {0xDC, line('0'), line('0')},  // the title's half blocks, drawn whole
      {0xDF, line('0'), line('0')},
      {0x82, character('e'), character(U'é')},
      {0x8E, character('A'), character(U'Ä')},
      {0xE1, character('s'), character(U'ß')},
      {0xF1, line('g'), character(U'±')},  // symbols: the locale's, else the line set's
      {0xF8, line('f'), character(U'°')},
      {0x9C, line('}'), character(U'£')},
      {0xF3, line('y'), line('y')},            // ≤
      {0x1A, line('+'), line('+')},            // →
      {0xF0, character('='), character('=')},  // ≡: neither has it
      {0xFB, character('v'), character('v')},  // √
      {0x7F, character('^'), character('^')},
      {0x01, character('o'), character('o')},
      {0xFF, character(' '), character(U'\u00A0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(narrow_glyph(c.byte, ascii_only, full_line_set), c.in_c) << int(c.byte);
    EXPECT_EQ(narrow_glyph(c.byte, latin1, full_line_set), c.in_latin1) << int(c.byte);
  }
}

TEST(NarrowGlyphs, EveryByteGetsAGlyphTheLocaleOrTheLineSetCanShow) {
  for (int byte = 0; byte < 256; ++byte) {
    const NarrowGlyph glyph =
        narrow_glyph(static_cast<std::uint8_t>(byte), ascii_only, full_line_set);
    EXPECT_TRUE(glyph.code >= 0x20 && glyph.code < 0x7F) << byte;
    if (glyph.kind == Kind::line_drawing) {
      EXPECT_NE(std::u32string_view(U"`afghjklmnopqrstuvwxyz{|}~+,-.0").find(glyph.code),
                std::u32string_view::npos)
          << byte;
    }
  }
}

TEST(NarrowGlyphs, ALightShadeIsTheCheckerBoardWhereTheTerminalHasNoBoard) {
  struct Case {
    const char* line_set;  // the letters the terminal draws itself
    char light_shade;
  };
  const Case cases[] = {
      {"ahqx", 'h'},  // the board, as the Linux console and tmux have it
      {"aqx", 'a'},   // xterm: the checker-board
      {"qx", 'h'},    // neither: the library's stand-in for the board
  };
  for (const Case& c : cases) {
    const auto has = [&](char letter) {
      return std::string_view(c.line_set).find(letter) != std::string_view::npos;
    };
    EXPECT_EQ(narrow_glyph(0xB0, ascii_only, has), line(c.light_shade)) << c.line_set;
    EXPECT_EQ(narrow_glyph(0xB1, ascii_only, has), line('a')) << c.line_set;
    EXPECT_EQ(narrow_glyph(0xB2, ascii_only, has), line('a')) << c.line_set;
  }
}

}  // namespace
}  // namespace kithly::platform
