#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform_doubles/key_script.h"

namespace kithly::platform {
namespace {

std::string names(const std::vector<int>& keys) {
  std::string out;
  for (int k : keys) {
    if (!out.empty()) out += ' ';
    out += key_name(k);
  }
  return out;
}

TEST(KeyDecoder, BytesGiveKeys) {
  struct Case {
    const char* bytes;
    const char* keys;
  };
  const Case cases[] = {
      {"a", "'a'"},
      {"\r", "Enter"},
      {"\t", "Tab"},
      {"\n", "Ctrl-Enter"},
      {"\x08", "Ctrl-Backspace"},
      {"\x7f", "Backspace"},
      {"\x01\x11\x1a", "Ctrl-A Ctrl-Q Ctrl-Z"},
      {"\x1c\x1d\x1e\x1f", "Ctrl-\\ Ctrl-] Ctrl-6 Ctrl--"},
      {"\x1b", "Esc"},
      {"\x1b\x1b", "Esc Esc"},
      {"\x1bx", "Alt-X"},
      {"\x1bX", "Alt-X"},
      {"\x1b"
       "5",
       "Alt-5"},
      {"\x1b-", "Alt--"},
      {"\x1b=", "Alt-="},
      {"\x1b\t", "Shift-Tab"},
      {"\x1b.", "Unknown"},
      {"\x1bO", "Alt-O"},
      {"\x1b[", "Unknown"},
      // Home and End in all their spellings
      {"\x1b[1~\x1b[7~\x1b[H\x1bOH", "Home Home Home Home"},
      {"\x1b[4~\x1b[8~\x1b[F\x1bOF", "End End End End"},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "Ins Del PgUp PgDn"},
      {"\x1b[A\x1bOB\x1b[C\x1b[D", "Up Down Right Left"},
      {"\x1b[Z", "Shift-Tab"},
      // xterm's modifier parameter: 2 Shift, 3 Alt, 5 Ctrl
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F", "Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End"},
      {"\x1b[5;5~\x1b[6;5~", "Ctrl-PgUp Ctrl-PgDn"},
      {"\x1b[1;2D\x1b[1;2H", "Left Home"},
      {"\x1b[1;5A\x1b[1;3D\x1b[3;5~", "Unknown Unknown Unknown"},
      {"\x1b[1;6D", "Ctrl-Left"},
      // function keys
      {"\x1bOP\x1bOS\x1b[15~\x1b[24~", "F1 F4 F5 F12"},
      {"\x1b[1;2P\x1b[1;2S\x1b[15;2~\x1b[24;2~", "Shift-F1 Shift-F4 Shift-F5 Shift-F12"},
      {"\x1b[1;5P\x1b[21;5~\x1b[1;3Q\x1b[23;3~", "Ctrl-F1 Ctrl-F10 Alt-F2 Alt-F11"},
      {"\x1b[1;7P\x1b[1;6P", "Alt-F1 Ctrl-F1"},
      {"\x1bO2P", "Shift-F1"},
      {"\x1b[[A\x1b[[E", "F1 F5"},
      {"\x1b[25~\x1b[34~", "Shift-F3 Shift-F10"},
      {"\x1b[23$\x1b[11^", "Shift-F11 Ctrl-F1"},
      // application keypad
      {"\x1bOj\x1bOm\x1bOk\x1bOM", "Pad* Pad- Pad+ Enter"},
      {"\x1bOp\x1bOy\x1bOn", "'0' '9' '.'"},
      {"\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx", "'1' '2' '3' '4' '5' '6' '7' '8'"},
      // keys reported with modifiers
      {"\x1b[13;5u\x1b[27;5;13~", "Ctrl-Enter Ctrl-Enter"},
      {"\x1b[9;2u\x1b[27;2;9~", "Shift-Tab Shift-Tab"},
      {"\x1b[127;5u\x1b[27;5;8~", "Ctrl-Backspace Ctrl-Backspace"},
      {"\x1b[99;5u\x1b[27;3;120~\x1b[27;5;92~", "Ctrl-C Alt-X Ctrl-\\"},
      {"\x1b[97u", "'a'"},
      // sequences we do not know, and what follows them
      {"\x1b[99~x", "Unknown 'x'"},
      {"\x1b[?1;2cx", "Unknown 'x'"},
      {"\x1b[1\ra", "Unknown Enter 'a'"},
      {"\x1b[200~", "Unknown"},
      // typed characters through code page 437
      {"\xc3\xa4\xc3\x9f", "'ä' 'ß'"},
  };
  for (const Case& c : cases) {
    std::vector<int> keys;
    KeyDecoder decoder;
    std::string_view rest = c.bytes;
    // UTF-8 arrives from the terminal library as whole characters.
    while (!rest.empty()) {
      const auto lead = static_cast<unsigned char>(rest[0]);
      char32_t ch = lead;
      if (lead >= 0xC0 && rest.size() >= 2) {
        ch = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(rest[1]) & 0x3F);
        rest.remove_prefix(2);
      } else {
        rest.remove_prefix(1);
      }
      decoder.feed_char(ch, 0);
    }
    decoder.elapse(100);
    while (auto k = decoder.take()) keys.push_back(*k);
    EXPECT_EQ(names(keys), c.keys) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, EscAloneIsDecidedByTime) {
  // With a gap of 10 ms, an Esc at 1000 stays open until 1010. The 'x' at 1009 still joins it as
  // Alt-X, after which no deadline is left.
  KeyDecoder decoder(10);
  decoder.feed_char(0x1B, 1000);
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.deadline(), 1010);
  decoder.elapse(1009);
  EXPECT_FALSE(decoder.has_key()) << "still within the gap";
  decoder.feed_char('x', 1009);
  EXPECT_EQ(decoder.take(), key::alt('X'));
  EXPECT_EQ(decoder.deadline(), std::nullopt);

  decoder.feed_char(0x1B, 2000);
  // Reaching the deadline exactly is enough to decide.
  decoder.elapse(2010);
  EXPECT_EQ(decoder.take(), key::kEsc);

  decoder.feed_char(0x1B, 3000);
  // No elapse comes between: feeding the late character must itself settle the overdue Esc first,
  // so that the keys come out in order.
  decoder.feed_char('x', 3050);  // came too late to belong to the Esc
  EXPECT_EQ(decoder.take(), key::kEsc);
  EXPECT_EQ(decoder.take(), 'x');

  decoder.feed_char(0x1B, 4000);
  decoder.feed_char('[', 4001);
  decoder.feed_char('1', 4002);
  // Unlike a lone Esc, a sequence with characters behind it does not turn back into Esc when time
  // runs out.
  decoder.elapse(4020);
  EXPECT_EQ(decoder.take(), key::kUnknown) << "a sequence broken off";
}

TEST(KeyDecoder, EscBeforeALibraryKeyIsAlt) {
  KeyDecoder decoder;
  // F4 and Up each come 1 ms after an Esc and join it; Alt-Up has no key code and so gives
  // Unknown. Down comes 100 ms after its Esc, too late, so both stand alone.
  decoder.feed_char(0x1B, 0);
  decoder.feed_key(key::f(4), 1);
  decoder.feed_char(0x1B, 100);
  decoder.feed_key(key::kUp, 101);
  decoder.feed_char(0x1B, 200);
  decoder.feed_key(key::kDown, 300);
  decoder.feed_key(key::kDel, 300);
  std::vector<int> keys;
  while (auto k = decoder.take()) keys.push_back(*k);
  EXPECT_EQ(names(keys), "Alt-F4 Unknown Esc Down Del");
}

TEST(KeyDecoder, EveryFallbackSequenceIsOneKey) {
  // A sequence from this list that the decoder could not turn into one key would be useless as a
  // fallback, so each is tried.
  for (const std::string& sequence : fallback_sequences()) {
    EXPECT_TRUE(decode_sequence(sequence).has_value()) << testing::PrintToString(sequence);
  }
  EXPECT_EQ(decode_sequence("\x1b[1;5D"), key::kCtrlLeft);
  // Two plain characters are two keys, and decode_sequence answers only for input that makes
  // exactly one.
  EXPECT_EQ(decode_sequence("ab"), std::nullopt);
}

}  // namespace
}  // namespace kithly::platform
