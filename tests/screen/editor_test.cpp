#include "screen/editor.h"

#include <gtest/gtest.h>

#include "platform_doubles/key_script.h"
#include "screen/picture.h"

namespace kithly::screen {
namespace {

// The cursor counts from 0, so typing 'abc' into a blank field leaves it at 3. Rows that stop
// after the result start in insert mode.
struct EditCase {
  const char* start;
  const char* script;
  const char* text;
  int cursor;
  Editor::Result last;
  bool insert = true;
  bool upper = false;
  bool auto_advance = false;
};

using R = Editor::Result;

// Only the result of the last key comes back, so a key refused earlier in a script shows up only
// in the text or the cursor. An empty script gives R::edited.
Editor::Result run(Editor& editor, const char* script) {
  platform::KeyScript keys = platform::parse_key_script(script);
  EXPECT_TRUE(keys.ok()) << keys.error;
  Editor::Result last = R::edited;
  for (const platform::ScriptedKey& k : keys.keys) last = editor.key(k.code);
  return last;
}

// Positions are offsets into the text, 0 to width - 1, so the width must match the length of the
// start text.
EditRules text_rules(int width, bool upper, bool auto_advance) {
  EditRules rules;
  for (int i = 0; i < width; ++i) rules.positions.push_back(i);
  rules.upper = upper;
  rules.auto_advance = auto_advance;
  return rules;
}

TEST(Editor, TextFieldKeys) {
  // End goes just behind the last letter, at 3 for abc, but a full field has no offset 10, so it
  // stops at 9. From 3, six Rights reach 9 and the seventh is refused.
  const EditCase cases[] = {
      {"          ", "'abc'", "abc       ", 3, R::edited},
      {"abc       ", "Home 'x'", "xabc      ", 1, R::edited},         // insert
      {"abc       ", "Home 'x'", "xbc       ", 1, R::edited, false},  // overwrite
      {"abcdefghij", "Home 'x'", "abcdefghij", 0, R::refused},        // full
      {"abc       ", "End", "abc       ", 3, R::edited},
      {"abcdefghij", "End", "abcdefghij", 9, R::edited},
      {"abc       ", "Right Right Backspace", "ac        ", 1, R::edited},
      {"abc       ", "Home Backspace", "abc       ", 0, R::refused},
      {"abc       ", "Home Del", "bc        ", 0, R::edited},
      {"abc       ", "Home Left", "abc       ", 0, R::refused},
      {"abc       ", "End Right Right Right Right Right Right", "abc       ", 9, R::edited},
      {"abc       ", "End Right Right Right Right Right Right Right", "abc       ", 9, R::refused},
      {"abc def gh", "Ctrl-Right", "abc def gh", 4, R::edited},
      {"abc def gh", "End Ctrl-Left Ctrl-Left", "abc def gh", 4, R::edited},
      {"abc def gh", "Right Right Ctrl-End", "ab        ", 2, R::edited},
      {"abc def gh", "End Ctrl-Home", "          ", 0, R::edited},
      {"abc       ", "Ctrl-\\ Ctrl-\\", "ABc       ", 2, R::edited},
      {"abc       ", "'x' Ins 'y'", "xybc      ", 2, R::edited, false},  // Ins switches the mode
      {"          ", "Tab", "          ", 8, R::edited},
      {"          ", "Tab Tab", "          ", 9, R::edited},       // stops at the end
      {"          ", "Tab Tab Tab", "          ", 9, R::refused},  // Tab at the end beeps
      {"          ", "Tab Shift-Tab", "          ", 0, R::edited},
      {"          ", "Shift-Tab", "          ", 0, R::refused},
      {"          ", "'ab' Enter", "ab        ", 2, R::forward},
      {"          ", "'ab' Down", "ab        ", 2, R::forward},
      {"          ", "'ab' Ctrl-Enter", "ab        ", 2, R::forward},
      {"abc       ", "'x' Esc", "abc       ", 0, R::edited},  // changed: Esc puts it back, stays
      {"abc       ", "Esc", "abc       ", 0, R::back},        // unchanged: back
      {"abc       ", "'x' Up", "abc       ", 1, R::back},     // Up puts it back and leaves
      {"abc       ", "PgUp", "abc       ", 0, R::refused},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.start << "\" " << c.script);
    Editor editor(c.start, text_rules(10, c.upper, c.auto_advance), c.insert);
    EXPECT_EQ(run(editor, c.script), c.last);
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(editor.cursor(), c.cursor);
  }
}

TEST(Editor, UpperCaseAndAutoAdvance) {
  Editor upper("   ", text_rules(3, true, false), true);
  EXPECT_EQ(run(upper, "'ab'"), R::edited);
  EXPECT_EQ(upper.text(), "AB ");
  EXPECT_EQ(run(upper, "Home Ctrl-\\"), R::refused);  // no small letters in an upper-case field
  Editor state("  ", text_rules(2, true, true), false);
  EXPECT_EQ(run(state, "'n'"), R::edited);
  EXPECT_EQ(run(state, "'y'"), R::forward);  // typing into the last position completes
  EXPECT_EQ(state.text(), "NY");
  // The first Tab stops at 8. In the table a second one moves to 9 and returns R::edited; with
  // auto-advance it returns R::forward.
  Editor tabbing("          ", text_rules(10, false, true), true);
  EXPECT_EQ(run(tabbing, "Tab Tab"), R::forward);  // a Tab past the end completes
  Editor right("ab", text_rules(2, false, true), true);
  EXPECT_EQ(run(right, "Right Right"), R::forward);
}

TEST(Editor, PatternFieldTypesDigitsIntoTheDigitPositions) {
  Picture phone = Picture::pattern("P(<<<)###-####PB");
  EditRules rules;
  rules.positions = phone.edit_positions();
  // The lambda holds a reference to the picture, which therefore has to outlive the editor.
  rules.accepts = [&](unsigned char c) { return phone.accepts(c); };
  rules.auto_advance = true;
  Editor editor(phone.edit_text("             "), rules, false);
  EXPECT_EQ(run(editor, "'555'"), R::edited);
  EXPECT_EQ(editor.text(), "(555)   -    ");
  EXPECT_EQ(editor.cursor(), 5);  // past the ")"
  EXPECT_EQ(run(editor, "'x'"), R::refused);
  // Six digits fill offsets 5 to 7, skip the hyphen at 8 and go on at 9 to 11, leaving 12 blank
  // for the seventh.
  EXPECT_EQ(run(editor, "'123456'"), R::edited);
  EXPECT_EQ(editor.text(), "(555)123-456 ");
  EXPECT_EQ(run(editor, "'7'"), R::forward);
  EXPECT_EQ(editor.text(), "(555)123-4567");
  // Home lands on offset 1, behind the bracket, so the digits 5551234567 lose their first 5 and
  // close up across the punctuation.
  EXPECT_EQ(run(editor, "Home Del"), R::edited);  // deleting moves only the digits
  EXPECT_EQ(editor.text(), "(551)234-567 ");
}

TEST(Editor, NumberFieldTakesOnlyDigitsPointMinusAndExponent) {
  Picture n2 = Picture::number(2);
  EditRules rules;
  rules.positions = n2.edit_positions();
  rules.accepts = [&](unsigned char c) { return n2.accepts(c); };
  Editor editor("  ", rules, false);
  EXPECT_EQ(run(editor, "'a'"), R::refused);
  // The refused letter must leave no trace: had it been stored, the text could not end up as 12.
  EXPECT_EQ(run(editor, "'1' '2'"), R::edited);
  EXPECT_EQ(editor.text(), "12");
}

}  // namespace
}  // namespace kithly::screen
