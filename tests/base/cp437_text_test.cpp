/*
 * Converts whole strings between code page 437 and UTF-8 and back, and checks the message left
 * when a text cannot be converted.
 */
#include "base/cp437_text.h"

#include <gtest/gtest.h>

namespace kithly::base {
namespace {

TEST(Cp437FileText, EveryByteButZeroRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    std::optional<std::string> back = utf8_to_cp437(cp437_to_utf8(byte));
    ASSERT_TRUE(back) << b;
    EXPECT_EQ(*back, byte) << b;
  }
  // A zero byte shows as a blank, and the blank comes back as 0x20, which is why the loop starts
  // at 1.
  EXPECT_EQ(*utf8_to_cp437(cp437_to_utf8(std::string(1, '\0'))), " ");
}

TEST(Cp437FileText, KnownCharacters) {
  EXPECT_EQ(cp437_to_utf8("M\x81ller \x9C"), "Müller £");
  EXPECT_EQ(cp437_to_utf8("\x01\x7F\xFF"), "\u263A\u2302\u00A0");
  // The expected literal is split because \xA5 followed directly by "a" would be read as one
  // longer hex escape.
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
  // In turn: a lead byte with nothing after it, one followed by a plain character, an overlong
  // form, a surrogate and a five-byte lead.
  for (const char* bad : {"\xC3", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80"}) {
    EXPECT_FALSE(utf8_to_cp437(bad, &problem)) << bad;
    EXPECT_EQ(problem, "not valid UTF-8");
  }
}

}  // namespace
}  // namespace kithly::base
