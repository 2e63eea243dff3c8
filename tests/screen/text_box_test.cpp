#include <gtest/gtest.h>

#include "book/records.h"
#include "platform_doubles/key_script.h"
#include "screen/screen.h"
#include "screen/screen_session.h"
#include "screen/text_editor.h"

namespace kithly::screen {
namespace {

using R = TextEditor::Result;

// Runs the keys; the lines of a 3 x 6 box afterwards, joined with "|".
struct BoxCase {
  // Laid out row after row, six characters to a line, so the blanks count: "abc   de" puts de at
  // the start of the second line.
  const char* start;  // 18 characters
  const char* script;
  const char* lines;
  // Both count from 0, and col may stand just behind the text: End on "abc" gives 3.
  int row, col;
  // What the last key alone returned. Keys that only move the cursor also give edited; refused
  // means the key could do nothing.
  R last = R::edited;
};

std::string lines_of(const TextEditor& e) {
  return e.line(0) + "|" + e.line(1) + "|" + e.line(2);
}

TEST(TextEditor, KeysOfTheTextBox) {
  // Typing inserts until Ins switches to overwriting: x before abc gives xabc, after Ins xbc. Esc
  // after a change puts the start text back and stays in the box; with nothing changed it returns
  // back.
  const BoxCase cases[] = {
      {"                  ", "'abcdefgh'", "abcdef|gh    |      ", 1, 2},  // runs on at the end
      {"abc   de          ", "Right 'x'", "axbc  |de    |      ", 0, 2},
      {"abc   de          ", "Right Enter", "a     |bc    |de    ", 1, 0},        // breaks the line
      {"abc   de    fg    ", "Enter", "abc   |de    |fg    ", 0, 0, R::refused},  // no room
      {"abc   de          ", "Down Backspace", "abcde |      |      ", 0, 3},     // joins
      {"abcd  de          ", "Down 'xy' Home Backspace", "abcd  |xyde  |      ", 1, 0,
       R::refused},  // the joined line would not fit
      {"abc   de          ", "End Del", "abcde |      |      ", 0, 3},
      {"abc   de          ", "Del", "bc    |de    |      ", 0, 0},
      {"abc   de          ", "Right Right Backspace", "ac    |de    |      ", 0, 1},
      {"abc   de          ", "Ctrl-End", "abc   |de    |      ", 1, 2},
      {"abc   de          ", "Ctrl-End Ctrl-Home", "abc   |de    |      ", 0, 0},
      {"abc   de          ", "PgDn End", "abc   |de    |      ", 2, 0},
      {"abc   de          ", "PgDn PgUp", "abc   |de    |      ", 0, 0},
      {"abc   de          ", "Up", "abc   |de    |      ", 0, 0, R::refused},
      {"abc   de          ", "Left", "abc   |de    |      ", 0, 0, R::refused},
      {"abc   de          ", "Down Left", "abc   |de    |      ", 0, 3},
      {"abc   de          ", "Ins 'x'", "xbc   |de    |      ", 0, 1},
      {"abc   de          ", "'x' Esc", "abc   |de    |      ", 0, 0},
      {"abc   de          ", "Esc", "abc   |de    |      ", 0, 0, R::back},
      {"abc   de          ", "'x' Ctrl-Enter", "xabc  |de    |      ", 0, 1, R::forward},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.start << "\" " << c.script);
    TextEditor editor(c.start, 3, 6, true);
    R last = R::edited;
    for (const platform::ScriptedKey& k : platform::parse_key_script(c.script).keys)
      last = editor.key(k.code);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(lines_of(editor), c.lines);
    EXPECT_EQ(editor.row(), c.row);
    EXPECT_EQ(editor.col(), c.col);
  }
}

class MemoBox : public ScreenSession {};

TEST_F(MemoBox, TheMemoIsEditedInTwentyLinesOfSeventySix) {
  book::Memo memo;
  // Memo lines count from 1, unlike the rows of TextEditor.
  memo.set_line(1, "Met at the fair.");
  ScreenHandle h = open_screen(full_screen(attribute(kWhite, kGreen), "MEMO",
                                           {
                                               stop(1, 56),
                                               text_box(5, 3, 20, 76, memo, on(kBlack, kLightGrey)),
                                               stop(5, 79),
                                           }));
  alert();
  alert(key::kF10);
  display();
  EXPECT_EQ(at(5, 3, 16), "Met at the fair.");
  // The last cell of the box: row 5 + 20 - 1 = 24, column 3 + 76 - 1 = 78.
  EXPECT_EQ(attr(24, 78), attribute(kBlack, kLightGrey));
  // Completes the stop ahead of the box, so that the next accept edits field 2.
  accept();
  keys("Ctrl-End Enter 'Likes tea.' F10");
  accept();
  EXPECT_EQ(field_number(), 2);
  EXPECT_EQ(last_key(), key::kF10);
  EXPECT_EQ(std::string(memo.line(2)).substr(0, 10), "Likes tea.");
  EXPECT_EQ(at(6, 3, 10), "Likes tea.");
}

}  // namespace
}  // namespace kithly::screen
