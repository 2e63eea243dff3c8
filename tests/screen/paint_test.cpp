/*
 * Opens screens on a headless display and compares characters and attributes cell by cell. Opening
 * a screen paints its elements in list order, so a later one lies over an earlier one, and
 * destroying the handle closes the screen again. Other tests change the variables behind display
 * fields, force a colour, or call show() and blank() in the current window. The positions given to
 * at() and attr() are screen rows and columns counted from 1, while a window's elements count from
 * its own corner.
 */
#include <gtest/gtest.h>

#include "app/main_menu_picture.h"
#include "base/dates.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

using app::main_menu_screen;
using app::MainMenuFields;
using app::testing::main_menu_picture;

class Painting : public ScreenSession {};

TEST_F(Painting, MainMenuPaintsAsItsPicture) {
  MainMenuFields vars;
  ScreenHandle main = open_screen(main_menu_screen(vars));
  EXPECT_EQ(picture(), main_menu_picture());
  EXPECT_EQ(attr(1, 1), attribute(kRed, kBlack));          // frame
  EXPECT_EQ(attr(3, 8), attribute(kLightRed, kBlack));     // title
  EXPECT_EQ(attr(12, 11), attribute(kBlack, kLightGrey));  // item on its panel
  EXPECT_EQ(attr(13, 21), attribute(kDarkGrey, kBlack));   // a shadow beside an item
  EXPECT_EQ(attr(2, 26), attribute(kYellow, kBlack));      // header field's cells
  EXPECT_EQ(attr(9, 40), attribute(kWhite, kBlack));       // the screen's colour
  EXPECT_EQ(attr(25, 40), attribute(kYellow, kRed));
}

TEST_F(Painting, DisplayShowsTheFieldsVariablesInTheirColours) {
  MainMenuFields vars;
  ScreenHandle main = open_screen(main_menu_screen(vars));
  vars.name = centre("Ann Smith", 30);
  vars.today = base::to_day_number(1993, 7, 4);
  display();
  // Nine characters in 30 leave 21 blanks; centre() puts the odd one on the left, 11 against 10.
  EXPECT_EQ(at(2, 26, 30), "           Ann Smith          ");
  EXPECT_EQ(at(4, 65, 8), " 7/04/93");
  EXPECT_EQ(attr(4, 66), attribute(kLightCyan, kBlack));
}

// A full screen that keeps what is underneath: a box with a shadow over the main menu.
ScreenDef maintenance_menu() {
  // The box covers rows 2 to 9 and columns 44 to 79. Its shadow lies one cell right and down, in
  // column 80 on rows 3 to 10 and in row 10 from column 45 to 80.
  ScreenDef s = full_screen(attribute(kWhite, kBlue), "MNTNCE_M",
                            {
                                area(2, 44, 8, 36, {}),
                                drawing(2, 44, {"┌──────────────────────────────────┐"}),
                                text(2, 57, "Choose One", on(kLightCyan, kBlue)),
                                shade(3, 80, 8, 1, on(kDarkGrey, kBlack)),
                                shade(10, 45, 1, 36, on(kDarkGrey, kBlack)),
                            });
  s.keep_underneath = true;
  return s;
}

TEST_F(Painting, KeepUnderneathShowsTheCallerAroundTheBoxAndCloseRestoresItExactly) {
  MainMenuFields vars;
  ScreenHandle main = open_screen(main_menu_screen(vars));
  // A copy of the cells, colours included. The inner block has to end before the comparison,
  // because the handle's destructor closes the upper screen.
  platform::CellGrid before = headless_.screen.cells();
  {
    ScreenHandle maintenance = open_screen(maintenance_menu());
    EXPECT_EQ(at(2, 44, 36), "┌────────────Choose One────────────┐");
    EXPECT_EQ(at(3, 44, 36), std::string(36, ' '));
    EXPECT_EQ(attr(3, 50), attribute(kWhite, kBlue));
    EXPECT_EQ(at(12, 1, 40), "│         Name      ░░           Phone n");  // still the main menu
    EXPECT_EQ(at(10, 64, 6), "Print:");                                    // shaded, kept
    // Shading replaces only the attribute, so the letters here and the frame character in column
    // 80 stay as they were.
    EXPECT_EQ(attr(10, 64), attribute(kDarkGrey, kBlack));
    EXPECT_EQ(at(5, 80, 1), "│");
    EXPECT_EQ(attr(5, 80), attribute(kDarkGrey, kBlack));
  }
  EXPECT_EQ(headless_.screen.cells(), before);
}

TEST_F(Painting, ColourOptionsAndTransparentCharacters) {
  Colour bright_red = on(kRed, kGreen);
  bright_red.bright = true;
  Colour reversed_red = on(kRed, kGreen);
  reversed_red.reverse = true;
  Colour inherit_blink = blinking(inherited());
  // Takes its colours from the cells below, here the area's yellow on brown, and adds only the
  // blink bit.
  ScreenHandle h = open_screen(window(3, 10, Position{5, 5}, attribute(kWhite, kBlue), "",
                                      {
                                          area(1, 1, 3, 10, on(kYellow, kBrown)),
                                          text(1, 1, "ab", bright_red),
                                          text(1, 3, "cd", reversed_red),
                                          text(1, 5, "ef", inherit_blink),
                                          text(2, 1, std::string("x\0y", 3)),
                                      }));
  EXPECT_EQ(attr(5, 5), attribute(kLightRed, kGreen));
  EXPECT_EQ(attr(5, 7), attribute(kGreen, kRed));
  EXPECT_EQ(attr(5, 9), attribute(kYellow, kBrown) | kBlinkBit);
  // The string is built with its length, 3, because a plain literal would end at the zero byte.
  // That byte writes nothing, so the area's blank and its colour stay.
  EXPECT_EQ(at(6, 5, 3), "x y");
  EXPECT_EQ(attr(6, 5), attribute(kWhite, kBlue));    // the screen's colour
  EXPECT_EQ(attr(6, 6), attribute(kYellow, kBrown));  // left as the area made it
}

TEST_F(Painting, ForcedColourReplacesEveryAttributeUntilReleased) {
  // Forced before the screen opens, so the painting itself is affected: the characters stay the
  // same, but the attributes become 0x07, light grey on black.
  force_colour(kLightGrey, kBlack);
  {
    MainMenuFields vars;
    ScreenHandle main = open_screen(main_menu_screen(vars));
    EXPECT_EQ(picture(), main_menu_picture());
    EXPECT_EQ(attr(1, 1), 0x07);
    EXPECT_EQ(attr(12, 11), 0x07);
    show(25, 1, centre("OPENING FILE: NAMES.DAT", 80));
    EXPECT_EQ(attr(25, 1), 0x07);
  }
  force_colour(kBlack, kLightGrey);
  show(25, 1, "REBUILDING");
  EXPECT_EQ(attr(25, 1), 0x70);
  // Adding 16 to the foreground asks for blinking. blank() applies a forced colour, though without
  // one it leaves the attributes alone.
  force_colour(kRed + 16, kBlack);
  blank(25, 1, 1, 80);
  EXPECT_EQ(row(25), std::string(80, ' '));
  EXPECT_EQ(attr(25, 1), attribute(kRed, kBlack) | kBlinkBit);
  release_colour();
  show(24, 1, "plain");
  EXPECT_EQ(attr(24, 1), 0x07);
}

TEST_F(Painting, RepeatedElementsArePaintedOncePerOccurrence) {
  ScreenHandle h =
      open_screen(full_screen(0x07, "", {repeat(3, 2, 2, 10), repeated(1, text(5, 4, "*"))}));
  // Three rows two apart and two columns ten apart, counted from row 5, column 4, give rows 5, 7,
  // 9 and columns 4, 14; row 11 would be a fourth.
  for (auto [r, c] : {std::pair{5, 4}, {7, 4}, {9, 4}, {5, 14}, {7, 14}, {9, 14}})
    EXPECT_EQ(at(r, c, 1), "*") << r << "," << c;
  EXPECT_EQ(at(11, 4, 1), " ");
}

TEST_F(Painting, ShowAndBlankWorkInTheCurrentWindow) {
  ScreenHandle h = open_screen(window(4, 20, Position{10, 30}, attribute(kYellow, kBlue), "",
                                      {area(2, 1, 1, 20, on(kBlack, kLightGrey))}));
  // The window's corner is row 10, column 30, so row 1, column 2 is screen row 10, column 31.
  show(1, 2, "hello");
  EXPECT_EQ(at(10, 31, 5), "hello");
  EXPECT_EQ(attr(10, 31), attribute(kYellow, kBlue));
  std::int32_t day = base::to_day_number(2001, 2, 3);
  show(2, 1, Picture::date().format(Var(day)));
  EXPECT_EQ(at(11, 30, 8), " 2/03/01");
  blank(1, 1, 2, 20);
  EXPECT_EQ(at(10, 30, 20), std::string(20, ' '));
  EXPECT_EQ(attr(10, 31), attribute(kYellow, kBlue));
  EXPECT_EQ(attr(11, 45), attribute(kBlack, kLightGrey));  // blanking keeps the colours
}

}  // namespace
}  // namespace kithly::screen
