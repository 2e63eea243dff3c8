#include "base/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace kithly::base {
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
    if (b == 0x7F) continue;
    const char32_t shown = base::cp437::to_unicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(shown).second) << "byte " << b << " shares its character";
    EXPECT_EQ(base::cp437::from_unicode(shown), b) << b;
  }
  for (char32_t c : {U'☺', U'⌂', U'€', U'\t', U'\0', U'\x1B', U'Ā', U'\U0001F600'}) {
    EXPECT_EQ(base::cp437::from_unicode(c), std::nullopt) << std::uint32_t(c);
  }
  EXPECT_EQ(base::cp437::from_unicode(U'ÿ'), 0x98);
}

TEST(Cp437FileText, EveryByteButZeroRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    std::optional<std::string> back = utf8_to_cp437(cp437_to_utf8(byte));
    ASSERT_TRUE(back) << b;
    EXPECT_EQ(*back, byte) << b;
  }
  EXPECT_EQ(*utf8_to_cp437(cp437_to_utf8(std::string(1, '\0'))), " ");
}

TEST(Cp437FileText, KnownCharacters) {
  EXPECT_EQ(cp437_to_utf8("M\x81ller \x9C"), "Müller £");
  EXPECT_EQ(cp437_to_utf8("\x01\x7F\xFF"), "\u263A\u2302\u00A0");
  EXPECT_EQ(*utf8_to_cp437("Ñandú ½"),
            "\xA5"
            "and\xA3 \xAB");
}

TEST(Cp437FileText, CharactersTheCodePageLacksAndBadUtf8) {
  std::string problem;
  EXPECT_FALSE(utf8_to_cp437("5 €", &problem));
  EXPECT_EQ(problem, "the character U+20AC is not in code page 437");
  EXPECT_FALSE(utf8_to_cp437("tab\there", &problem));
  EXPECT_EQ(problem, "the character U+0009 is not in code page 437");
  for (const char* bad : {"\xC3", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80"}) {
    EXPECT_FALSE(utf8_to_cp437(bad, &problem)) << bad;
    EXPECT_EQ(problem, "not valid UTF-8");
  }
}

}  // namespace
}  // namespace kithly::base
