/*
 * Checks the table between single code page 437 bytes, the characters they show and the UTF-8 of
 * those, then the way back from a character to a byte, which is narrower: control bytes and 0x7F
 * show a picture but have no way back.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kithly::platform {
namespace {

TEST(Cp437, ShowsTheTableCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t shown;
    const char* utf8;
  };
  for (const Case& c :
       {Case{0x00, U' ', " "}, Case{0x01, U'☺', "☺"}, Case{0x1B, U'←', "←"}, Case{0x41, U'A', "A"},
        Case{0x7F, U'⌂', "⌂"}, Case{0x81, U'ü', "ü"}, Case{0xB0, U'░', "░"}, Case{0xC9, U'╔', "╔"},
        Case{0xDB, U'█', "█"}, Case{0xE1, U'ß', "ß"}, Case{0xFA, U'·', "·"},
        Case{0xFF, U'\u00A0', "\u00A0"}}) {
    EXPECT_EQ(base::cp437::to_unicode(c.byte), c.shown) << int(c.byte);
    EXPECT_EQ(base::cp437::to_utf8(c.byte), c.utf8) << int(c.byte);
  }
}

TEST(Cp437, PrintableBytesRoundTripAndOthersAreNotTyped) {
  std::set<char32_t> seen;
  for (int b = 0x20; b <= 0xFF; ++b) {
    // 0x7F shows U'⌂', which from_unicode refuses below, so it would fail the round trip.
    if (b == 0x7F) continue;
    const char32_t shown = base::cp437::to_unicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(shown).second) << "byte " << b << " shares its character";
    EXPECT_EQ(base::cp437::from_unicode(shown), b) << b;
  }
  for (char32_t c : {U'☺', U'⌂', U'€', U'\t', U'\0', U'\x1B', U'Ā', U'\U0001F600'}) {
    EXPECT_EQ(base::cp437::from_unicode(c), std::nullopt) << std::uint32_t(c);
  }
  // U+00FF has to be looked up in the table, not passed through as byte 0xFF.
  EXPECT_EQ(base::cp437::from_unicode(U'ÿ'), 0x98);
}

}  // namespace
}  // namespace kithly::platform
