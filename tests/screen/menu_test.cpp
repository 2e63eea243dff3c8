#include <gtest/gtest.h>

#include "app/main_menu_picture.h"
#include "screen/menu_layout.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

using app::main_menu_screen;
using app::MainMenuFields;

TEST(MenuLayout, NeighboursOfTheMainMenuItems) {
  // Name, Phone numbers, Reports, Company, Birthdays, Category, Quit, Menu.
  const std::vector<ItemBox> items = {{12, 9, 8},   {12, 33, 15}, {12, 61, 11}, {14, 8, 11},
                                      {14, 34, 13}, {16, 8, 12},  {21, 37, 8},  {21, 63, 8}};
  const std::vector<Neighbours> expected = {
      {-1, 3, -1, 1},  // Name: nothing above; Company below; Phone numbers to the right
      {-1, 4, 0, 2},  {-1, 7, 1, -1}, {0, 5, -1, 4},
      {1, 6, 3, 2},   // Birthdays: nothing right on its row; Reports is the nearest to the right
      {3, 6, -1, 4},  // Category: no overlapping item below, so the nearest below (Quit)
      {4, -1, 5, 7},  {2, -1, 6, -1},
  };
  EXPECT_EQ(menu_neighbours(items), expected);
}

TEST(MenuLayout, LettersFindTheNextItemAfterLeadingBlanks) {
  const std::vector<std::string> texts = {"  Name  ", "  Company  ", "  Category  ", "Quit"};
  EXPECT_EQ(item_by_letter(texts, 0, 'c'), 1);
  EXPECT_EQ(item_by_letter(texts, 1, 'C'), 2);
  EXPECT_EQ(item_by_letter(texts, 2, 'c'), 1);  // wraps round
  EXPECT_EQ(item_by_letter(texts, 3, 'q'), 3);  // the highlighted item itself comes last
  EXPECT_EQ(item_by_letter(texts, 0, 'z'), -1);
}

class MenuField : public ScreenSession {
 protected:
  MenuField() : main_(open_screen(main_menu_screen(vars_))) {
    accept();  // the two stops before the menu
    accept();
  }
  void expect_completed(int field, int key, int chosen) {
    accept();
    EXPECT_EQ(field_number(), field);
    EXPECT_EQ(last_key(), key);
    EXPECT_EQ(choice(), chosen);
  }
  std::uint8_t item_attr(int row, int col) { return attr(row, col); }

  MainMenuFields vars_;
  ScreenHandle main_;
};

constexpr std::uint8_t kPanel = attribute(kBlack, kLightGrey);
constexpr std::uint8_t kBar = attribute(kWhite, kBlack);

TEST_F(MenuField, LettersHighlightTheNextMatchingItem) {
  headless_.keys.then([&] {
    EXPECT_EQ(item_attr(12, 9), kBar);  // the first item, the choice being empty
    keys("'c'");
  });
  headless_.keys.then([&] {
    EXPECT_EQ(item_attr(14, 8), kBar);
    EXPECT_EQ(item_attr(12, 9), kPanel);
    EXPECT_EQ(vars_.choice.clip(), "  Company");
    keys("'c'");
  });
  headless_.keys.then([&] {
    EXPECT_EQ(item_attr(16, 8), kBar);
    keys("'x' Enter");  // no item with x: a beep
  });
  expect_completed(3, key::kEnter, 6);
  EXPECT_EQ(vars_.choice.clip(), "  Category");
  EXPECT_EQ(tones().size(), 1u);
  EXPECT_EQ(item_attr(16, 8), kPanel);  // no highlight once the menu is left
}

TEST_F(MenuField, TheHighlightStartsOnTheItemOfTheChoiceVariable) {
  keys("Enter");
  expect_completed(3, key::kEnter, 1);
  vars_.choice = "  Birthdays  ";
  keys("Enter");
  expect_completed(3, key::kEnter, 5);
}

TEST_F(MenuField, ArrowsHomeEndAndTabMoveTheHighlight) {
  struct Case {
    const char* script;
    int chosen;
  };
  const Case cases[] = {
      {"Down Enter", 4},      {"Right Right Enter", 3}, {"Right Right Right Down Enter", 8},
      {"End Enter", 8},       {"End Home Enter", 1},    {"Tab Tab Enter", 3},
      {"Shift-Tab Enter", 8}, {"End Tab Enter", 1},     {"Down Down Down Enter", 7},
      {"Left Enter", 1},  // no item to the left: a beep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    vars_.choice = "";
    keys(c.script);
    keys("");
    expect_completed(3, key::kEnter, c.chosen);
  }
}

TEST_F(MenuField, UpWithNothingAboveLeavesBackwardsAndDownWithNothingBelowForwards) {
  keys("Up");
  expect_completed(2, key::kUp, 0);  // the stop before the menu
  select(3);
  vars_.choice = "  Quit  ";
  keys("Down");
  expect_completed(3, key::kDown, 0);
}

TEST_F(MenuField, EscLeavesTheMenuAndReachesFieldOneThroughTheStops) {
  keys("Esc");
  expect_completed(2, key::kEsc, 0);
  select(1);
  expect_completed(1, key::kEsc, 0);
}

TEST_F(MenuField, TheAutomaticAdvanceChoosesTheHighlightedItem) {
  alert(key::kF10);
  keys("Right Right F10");
  expect_completed(3, key::kF10, 3);
  update();
  select(Relative::current);
  select();
  expect_completed(3, 0, 3);
  keys("Enter");
  expect_completed(3, key::kEnter, 3);  // the last field has completed: the advance is over
}

TEST_F(MenuField, AnItemMarkedToBeChosenAtOnceIsChosenByItsLetter) {
  base::Text<3> sound("Off");
  ScreenHandle setup =
      open_screen(window(3, 20, Position{5, 5}, 0x4F, "",
                         {menu(1, 10, sound,
                               {item(1, 1, "On", {}, selected_reverse(), true),
                                item(1, 4, "Off", {}, selected_reverse(), true)})}));
  keys("'o'");
  accept();
  EXPECT_EQ(last_key(), 'o');
  EXPECT_EQ(choice(), 1);
  EXPECT_EQ(sound.view(), "On ");
}

}  // namespace
}  // namespace kithly::screen
