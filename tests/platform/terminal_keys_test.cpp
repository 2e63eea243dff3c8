/*
 * Checks the translation of terminal input to the program's key codes by three routes: function
 * key numbers, extended key names, and library keys with modifier bits. The same function key
 * number can mean different keys on different terminals, so the terminal's name first selects a
 * layout. Modifier combinations without a code of their own are folded onto a simpler key or
 * reported as unknown.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

TEST(TerminalKeys, LibraryFunctionKeyNumbersByTerminal) {
  struct Case {
    int n;
    FunctionKeyLayout layout;
    int key;
  };
  using L = FunctionKeyLayout;
  // The xterm layout has blocks of 12 per modifier: 40 is 36 + 4, in the Ctrl+Shift block, and
  // folds to Ctrl-F4. In the vt220 layout 13 is 10 + 3, Shift-F3, and 23 is 22 + 1, Ctrl-F1.
  for (const Case& c : {Case{1, L::xterm, key::f(1)}, Case{12, L::xterm, key::f(12)},
                        Case{13, L::xterm, key::shift_f(1)}, Case{24, L::xterm, key::shift_f(12)},
                        Case{25, L::xterm, key::ctrl_f(1)}, Case{40, L::xterm, key::ctrl_f(4)},
                        Case{49, L::xterm, key::alt_f(1)}, Case{63, L::xterm, key::alt_f(3)},
                        Case{64, L::xterm, key::kUnknown}, Case{11, L::vt220, key::f(11)},
                        Case{13, L::vt220, key::shift_f(3)}, Case{20, L::vt220, key::shift_f(10)},
                        Case{23, L::vt220, key::ctrl_f(1)}, Case{35, L::vt220, key::kUnknown}}) {
    EXPECT_EQ(key_for_function(c.n, c.layout), c.key) << c.n;
  }
  EXPECT_EQ(layout_for_term("linux"), L::vt220);
  EXPECT_EQ(layout_for_term("rxvt-unicode-256color"), L::vt220);
  EXPECT_EQ(layout_for_term("tmux-256color"), L::xterm);
}

TEST(TerminalKeys, ExtendedNamesAndLibraryKeys) {
  EXPECT_EQ(key_for_extended_name("kLFT5"), key::kCtrlLeft);
  EXPECT_EQ(key_for_extended_name("kRIT5"), key::kCtrlRight);
  EXPECT_EQ(key_for_extended_name("kHOM5"), key::kCtrlHome);
  EXPECT_EQ(key_for_extended_name("kEND5"), key::kCtrlEnd);
  EXPECT_EQ(key_for_extended_name("kPRV5"), key::kCtrlPgUp);
  EXPECT_EQ(key_for_extended_name("kNXT5"), key::kCtrlPgDn);
  // Suffix 6 is Ctrl with Shift and counts as Ctrl; suffix 2, Shift alone, falls back to the plain
  // key.
  EXPECT_EQ(key_for_extended_name("kNXT6"), key::kCtrlPgDn);
  EXPECT_EQ(key_for_extended_name("kLFT2"), key::kLeft);
  EXPECT_EQ(key_for_extended_name("kUP5"), key::kUnknown);
  EXPECT_EQ(key_for_extended_name("kHOM3"), key::kUnknown);
  EXPECT_EQ(key_for_extended_name("kpMUL"), key::kPadStar);
  // No value means the name is not recognised, while kUnknown marks a recognised name without a
  // key code.
  EXPECT_EQ(key_for_extended_name("kxIN"), std::nullopt);
  EXPECT_EQ(key_for_extended_name("kLFT9"), std::nullopt);
  for (const std::string& name : extended_key_names()) {
    EXPECT_TRUE(key_for_extended_name(name).has_value()) << name;
  }
  EXPECT_EQ(key_for(TermKey::backspace), key::kBackspace);
  EXPECT_EQ(key_for(TermKey::backspace, kCtrlBit), key::kCtrlBackspace);
  EXPECT_EQ(key_for(TermKey::keypad_enter), key::kEnter);
  // Ctrl wins when Shift is held too.
  EXPECT_EQ(key_for(TermKey::function, kShiftBit | kCtrlBit, 2), key::ctrl_f(2));
  EXPECT_EQ(key_for(TermKey::function, 0, 13), key::kUnknown);
}

}  // namespace
}  // namespace kithly::platform
