#include "platform/keyboard_input.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/key_codes.h"
#include "platform_doubles/key_script.h"

namespace kithly::platform {
namespace {

// The keys that bytes typed together give, once time has passed.
std::string keys_for(Charset charset, std::string_view bytes) {
  // The bytes arrive together at time 0; the jump to 1000 then flushes a lone lead byte or Esc
  // still held back at the end.
  KeyboardInput input(charset);
  for (char byte : bytes) input.feed_byte(static_cast<std::uint8_t>(byte), 0);
  input.elapse(1000);
  std::string out;
  while (const std::optional<int> key = input.take()) {
    out += (out.empty() ? "" : " ") + key_name(*key);
  }
  return out;
}

TEST(KeyboardInput, Utf8BytesGiveCharactersAndUndecodableBytesTheUnknownKey) {
  struct Case {
    const char* bytes;
    const char* keys;
  };
  // Some literals are split because a hex escape takes in the hex digits after it: an A or b
  // directly behind it would become part of the byte's number.
  const Case cases[] = {
      {"a\r", "'a' Enter"},
      {"\xc3\xa9", "'é'"},
      {"\xc3\x84rger", "'Ä' 'r' 'g' 'e' 'r'"},
      {"\xe2\x96\x92", "'▒'"},
      {"\xe2\x82\xac", "Unknown"},  // the euro sign it has not
      {"\xe9", "Unknown"},          // Latin-1 é in a UTF-8 terminal
      {"\xe9"
       "A",
       "Unknown 'A'"},  // the next key is not lost with it
      {"\xe9\x1bOS", "Unknown F4"},
      {"\xa9", "Unknown"},      // a continuation byte alone
      {"\xc0\x80", "Unknown"},  // an overlong NUL
      {"\xff\xfe"
       "b",
       "Unknown Unknown 'b'"},
      {"\xed\xa0\x80", "Unknown"},  // a surrogate
      {"\x1b\xc3\xa9", "Unknown"},  // Alt-é has no PC code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys_for(Charset::utf8, c.bytes), c.keys) << c.bytes;
  }
}

TEST(KeyboardInput, UnfinishedCharacterIsGivenUpAfterAPause) {
  KeyboardInput input(Charset::utf8);
  input.feed_byte(0xC3, 1000);
  EXPECT_EQ(input.take(), std::nullopt);
  ASSERT_TRUE(input.deadline());
  // The limit is inclusive: one tick before the deadline nothing comes out, at the deadline the
  // Unknown key does.
  input.elapse(*input.deadline() - 1);
  EXPECT_EQ(input.take(), std::nullopt);
  input.elapse(*input.deadline());
  EXPECT_EQ(input.take(), key::kUnknown);
  EXPECT_EQ(input.deadline(), std::nullopt);
  input.feed_byte('x', 2000);
  EXPECT_EQ(input.take(), 'x');
}

TEST(KeyboardInput, KeyOfTheLibraryEndsAnUnfinishedCharacter) {
  KeyboardInput input(Charset::utf8);
  input.feed_byte(0xC3, 0);
  // This key comes before any timeout, so the pending byte has to be closed as Unknown first to
  // keep the typing order.
  input.feed_key(key::kF4, 1);
  EXPECT_EQ(input.take(), key::kUnknown);
  EXPECT_EQ(input.take(), key::kF4);
}

TEST(KeyboardInput, CLocaleTakesAsciiAndAnswersOtherBytesWithTheUnknownKey) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(keys_for(Charset::locale,
                     "Ab\r\xe9"
                     "c\x1bOS"),
            "'A' 'b' Enter Unknown 'c' F4");
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(KeyboardInput, WhileTheTerminalIsTooSmallOnlyTheKeysThatLeaveCount) {
  KeyboardInput input(Charset::utf8);
  input.set_too_small(true);
  input.feed_byte('a', 0);
  input.feed_byte('\r', 0);
  EXPECT_EQ(input.take(), std::nullopt);
  input.set_too_small(false);
  input.feed_byte('b', 1);
  // The 'a' and Enter typed while the terminal was too small were dropped, not queued, or they
  // would come out first here.
  EXPECT_EQ(input.take(), 'b');
  input.feed_byte(0x1b, 2);
  // A lone Esc may be the start of a longer sequence, so it is held until time has passed.
  EXPECT_EQ(input.take(), std::nullopt);
  input.elapse(100);
  EXPECT_EQ(input.take(), key::kEsc) << "Esc is an ordinary key at full size";

  for (const char* leave : {"\x1bOS", "\x1b", "\x03"}) {
    KeyboardInput small(Charset::utf8);
    small.set_too_small(true);
    for (const char* c = leave; *c != '\0'; ++c) small.feed_byte(static_cast<std::uint8_t>(*c), 0);
    small.elapse(100);
    EXPECT_EQ(small.take(), key::kTerminate) << leave;
    small.set_too_small(false);
    small.feed_byte('x', 200);
    // The x typed at full size does not replace Terminate: once given, it is handed out again.
    EXPECT_EQ(small.take(), key::kTerminate) << "the end stays";
  }
}

}  // namespace
}  // namespace kithly::platform
