#include "screen/list_field.h"

#include <gtest/gtest.h>

#include "platform_doubles/key_script.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

using R = ListBar::Result;

struct BarCase {
  int filled;  // rows 1..filled of 5 show something
  int start;
  const char* script;
  R last;
  int row;
};

TEST(ListBar, KeysMoveTheBarInsideThePageOrGoToTheList) {
  const BarCase cases[] = {
      {5, 1, "Down Down", R::moved, 3},
      {5, 5, "Down", R::to_list, 5},  // Down on the bottom row reaches the list
      {5, 1, "Up", R::to_list, 1},    // Up on row 1 reaches the list
      {5, 3, "Up", R::moved, 2},
      {3, 3, "Down", R::to_list, 5},  // over the blank rows to the bottom of the page
      {3, 3, "Tab", R::to_list, 5},
      {5, 2, "Tab Right", R::moved, 4},
      {5, 3, "Shift-Tab Left", R::moved, 1},
      {5, 1, "Shift-Tab", R::back, 1},
      {5, 1, "Left", R::back, 1},
      {5, 4, "Esc", R::back, 4},
      {5, 4, "Home", R::moved, 1},
      {3, 1, "End", R::moved, 3},
      {5, 2, "Enter", R::to_list, 2},
      {5, 2, "Backspace", R::to_list, 2},
      {5, 2, "PgUp", R::to_list, 2},
      {5, 2, "PgDn", R::to_list, 2},
      {5, 2, "Ins", R::to_list, 2},
      {5, 2, "Del", R::to_list, 2},
      {5, 2, "Ctrl-PgUp", R::to_list, 2},
      {5, 2, "Ctrl-PgDn", R::to_list, 2},
      {5, 2, "'s'", R::to_list, 2},
      {5, 2, "F3", R::ignored, 2},
      {5, 2, "Ctrl-Home", R::ignored, 2},
      {2, 4, "", R::moved, 1},  // the bar starts on the first filled row when its row is blank
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filled << " filled, row " << c.start << ": " << c.script);
    std::vector<bool> filled(5, false);
    for (int r = 0; r < c.filled; ++r) filled[static_cast<std::size_t>(r)] = true;
    ListBar bar(filled, c.start);
    R last = R::moved;
    for (const platform::ScriptedKey& k : platform::parse_key_script(c.script).keys)
      last = bar.key(k.code);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(bar.row(), c.row);
  }
  EXPECT_TRUE(ListBar(std::vector<bool>(5, false), 1).empty());
}

// A list of five rows on a light grey area inside a window, its bar 10 wide.
class ListField : public ScreenSession {
 protected:
  ListField()
      : list_(open_screen(window(10, 20, Position{5, 10}, attribute(kWhite, kMagenta), "",
                                 {
                                     repeat(5),
                                     repeated(1, area(3, 2, 1, 12, on(kBlack, kLightGrey))),
                                     stop(1, 1),
                                     list(3, 2, 1, cur_row, 1, 10),
                                 }))) {
    alert();
    alert(key::kF4);
    alert(key::kF10);
    accept();  // the stop
  }
  void fill(int rows) {
    for (int k = 1; k <= rows; ++k) show_in_row(2, k, 3, "row " + std::to_string(k));
  }
  void expect_completed(int field, int key, int row) {
    accept();
    EXPECT_EQ(field_number(), field);
    EXPECT_EQ(last_key(), key);
    EXPECT_EQ(cur_row, row);
  }

  std::uint8_t cur_row = 1;
  ScreenHandle list_;
};

TEST_F(ListField, TheBarShowsReversedOnItsRowAndTheKeyGoesToTheList) {
  fill(5);
  cur_row = 2;
  headless_.keys.then([&] {
    EXPECT_EQ(attr(8, 11), attribute(kLightGrey, kBlack));  // list row 2, reversed
    EXPECT_EQ(attr(8, 21), attribute(kBlack, kLightGrey));  // beyond the bar's width
    EXPECT_EQ(attr(7, 11), attribute(kBlack, kLightGrey));
    keys("Down Down PgDn");
  });
  expect_completed(2, key::kPgDn, 4);
  EXPECT_EQ(attr(10, 11), attribute(kBlack, kLightGrey));  // the bar is off once the wait ends
  keys("Down F10");
  expect_completed(2, key::kF10, 5);
}

TEST_F(ListField, ShortPageAndEmptyPage) {
  fill(3);
  keys("End Down");
  expect_completed(2, key::kDown, 5);   // over the blank rows: the list sees the bottom row
  keys("F3 Enter");                     // F3 is not one of the list's keys: a beep
  expect_completed(2, key::kEnter, 1);  // row 5 is blank: the bar starts on row 1
  EXPECT_EQ(tones().size(), 1u);
  blank(3, 2, 5, 12);
  expect_completed(2, key::kEnter, 1);  // nothing to show: the wait ends without a key
}

TEST_F(ListField, EscAndShiftTabOrLeftOnRowOneLeaveBackwards) {
  fill(5);
  keys("Esc");
  expect_completed(1, key::kEsc, 1);
  select(2);
  keys("Down Left Left");
  expect_completed(1, key::kLeft, 1);
}

TEST_F(ListField, DisplayFieldsOfAnIndexedRepeatShowOnTheRowItsIndexNames) {
  base::Text<8> name;
  std::int32_t row = 0;
  ScreenHandle rows = open_screen(window(6, 20, Position{12, 40}, 0x70, "",
                                         {
                                             repeat(4, 1, 1, 0, row),
                                             repeated(1, display(2, 3, Picture::text(8), name)),
                                         }));
  name = "Smith";
  row = 3;
  display();
  name = "Jones";
  row = 1;
  display();
  EXPECT_EQ(at(13, 42, 8), "Jones   ");
  EXPECT_EQ(at(14, 42, 8), "        ");
  EXPECT_EQ(at(15, 42, 8), "Smith   ");
}

TEST_F(ListField, ScrollingMovesTheRowsOneLine) {
  fill(5);
  ListPlace place = list_place(2);
  EXPECT_EQ(place.top_row, 3);
  EXPECT_EQ(place.left_col, 2);
  EXPECT_EQ(place.rows, 5);
  scroll_up(place.top_row, place.left_col, place.rows, 10);
  EXPECT_EQ(at(7, 12, 5), "row 2");
  EXPECT_EQ(at(10, 12, 5), "row 5");
  EXPECT_EQ(at(11, 12, 5), "     ");
  EXPECT_EQ(attr(11, 12), attribute(kBlack, kLightGrey));
  scroll_down(place.top_row, place.left_col, place.rows, 10);
  EXPECT_EQ(at(7, 12, 5), "     ");
  EXPECT_EQ(at(8, 12, 5), "row 2");
}

}  // namespace
}  // namespace kithly::screen
