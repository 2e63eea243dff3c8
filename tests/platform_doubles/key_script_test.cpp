#include "platform_doubles/key_script.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

std::vector<int> codes(std::string_view script) {
  const KeyScript parsed = parse_key_script(script);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  std::vector<int> out;
  for (const ScriptedKey& k : parsed.keys) out.push_back(k.code);
  return out;
}

TEST(KeyScript, NamesAndShortPrefixes) {
  EXPECT_EQ(codes("Enter F10 Esc Ctrl-PgDn S-F1 Ins Del Up Tab"),
            (std::vector<int>{key::kEnter, key::kF10, key::kEsc, key::kCtrlPgDn, key::kShiftF1,
                              key::kIns, key::kDel, key::kUp, key::kTab}));
  EXPECT_EQ(codes("enter c-q A-x Alt-0 alt-- C-\\ ctrl-f12 a-f4 S-Tab Pad* PadEnter Space"),
            (std::vector<int>{key::kEnter, key::kCtrlQ, key::alt('X'), 1072, 1069, 604, 2572, 3076,
                              key::kShiftTab, key::kPadStar, key::kEnter, ' '}));
  EXPECT_EQ(codes("#0 #2058 Unknown Terminate"),
            (std::vector<int>{0, 2058, key::kUnknown, key::kTerminate}));
}

TEST(KeyScript, QuotedTextIsTypedInCodePage437) {
  EXPECT_EQ(codes("'Smith' Tab"), (std::vector<int>{'S', 'm', 'i', 't', 'h', key::kTab}));
  EXPECT_EQ(codes("'a b'"), (std::vector<int>{'a', ' ', 'b'}));
  EXPECT_EQ(codes("'O''Brien'"), (std::vector<int>{'O', '\'', 'B', 'r', 'i', 'e', 'n'}));
  EXPECT_EQ(codes("''"), std::vector<int>{});
  EXPECT_EQ(codes("'Äß€'"), (std::vector<int>{0x8E, 0xE1, key::kUnknown}));
}

TEST(KeyScript, WaitsBelongToTheNextKey) {
  const KeyScript parsed = parse_key_script("'S' Wait:60 'm' Wait:10 Wait:5 Enter");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.keys, (std::vector<ScriptedKey>{{'S', 0}, {'m', 60}, {key::kEnter, 15}}));
}

TEST(KeyScript, MistakesAreReportedAndAddNothing) {
  for (const char* bad : {"Entr", "Enter 'abc", "#x", "#-1", "Wait:", "Enter Wait:5", "F13"}) {
    const KeyScript parsed = parse_key_script(bad);
    EXPECT_FALSE(parsed.ok()) << bad;
    EXPECT_TRUE(parsed.keys.empty()) << bad;
  }
  EXPECT_EQ(parse_key_script("Enter Entr").error, "unknown key name 'Entr'");
}

TEST(KeyScript, EveryNameReadsBackAsItsCode) {
  for (int code :
       std::initializer_list<int>{key::kEsc, key::kEnter, key::kCtrlEnter, key::kPadMinus,
                                  key::shift_f(12), key::alt_f(1), key::ctrl('Z'), key::alt('9'),
                                  key::kCtrlBackslash, 'a', '\'', 0x8E, 0xB3, 7, key::kTerminate}) {
    const std::string name = key_name(code);
    EXPECT_EQ(codes(name), std::vector<int>{code}) << name;
  }
  EXPECT_EQ(key_name(key::kCtrlPgDn), "Ctrl-PgDn");
  EXPECT_EQ(key_name(0xC4), "'─'");
  EXPECT_EQ(key_name(' '), "' '");
}

}  // namespace
}  // namespace kithly::platform
