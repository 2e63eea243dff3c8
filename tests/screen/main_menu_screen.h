/*
 * Declares a text-mode main menu as data and holds the picture it should give once painted.
 * main_menu_screen() ties the header fields and the menu to variables that the caller owns, and
 * lists the colour areas, the drawing, the texts, the fields and the menu. main_menu_picture()
 * gives the same 25 rows of 80 columns with the item texts written in and the header fields blank,
 * so a test can compare a whole screen at once. The frame and shadows appear in both drawings, so
 * a change to one has to be made in the other.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/screen/screen.h"
#include "data/field_types.h"
#include "screen/screen_session.h"

namespace kithly::screen::testing {

// The caller keeps this alive for as long as the screen is open, because the display fields read
// the variables again at each display() and the menu writes its choice back.
struct MainMenuVars {
  // Each is as wide as its picture, 30 characters. From column 26 that reaches column 55, which
  // leaves one blank on either side inside the header box, whose inner columns are 25 to 56.
  data::Text<30> name, addr1, addr2;
  // A day number rather than a printable date; the date picture turns it into eight characters
  // such as " 7/04/93", which from column 65 end at column 72, inside the right-hand box.
  std::int32_t today = 0;
  // Receives the text of the highlighted item with its leading blanks, as in "  Company", and also
  // decides where the highlight starts: an empty value starts on the first item, "  Birthdays  "
  // on the fifth. It has to hold the longest item text, the 15 characters of " Phone numbers ".
  data::Text<32> choice;
};

// The main menu as its procedure declares it: the drawing, the coloured texts on it, the
// header fields, two stops and the menu.
inline ScreenDef main_menu_screen(MainMenuVars& v) {
  // Used for the areas and for the items on them, so an item without the highlight blends into its
  // panel. The drawing holds the shadows of these areas, two columns right and one row down: the
  // first area covers rows 11 to 18 and columns 6 to 20, so its shadow runs down columns 21 and 22
  // and along row 19 from column 8 to 22. Moving an area therefore means redrawing its shadow. The
  // texts come after the drawing because they repaint parts of it in other colours.
  const Colour panel = on(kBlack, kLightGrey);
  // The colours of the highlighted item. Items are numbered from 1 in list order, so Company is 4
  // and Menu is 8; inserting one renumbers those behind it for callers that test choice(). Both
  // stops sit on the first item's cell, row 12, column 9.
  const Selected bar = selected(kWhite, kBlack);
  // clang-format off
  return full_screen(attribute(kWhite, kBlack), "MM", {
      area(11, 6, 8, 15, panel),
      area(11, 32, 5, 17, panel),
      area(11, 59, 3, 16, panel),
      area(20, 33, 3, 16, panel),
      area(20, 59, 3, 16, panel),
      drawing(1, 1, {
          "┌──────────────────────┬────────────────────────────────┬──────────────────────┐",
          "│                      │                                │                      │",
          "│    ≡ K I T H L Y ≡   │                                │                      │",
          "│                      │                                │                      │",
          "│         1.0s         └────────────────────────────────┘                      │",
          "│                                  ┌─────────┐                                 │",
          "│──────────────────────────────────┤Main Menu├─────────────────────────────────│",
          "│                                  └─────────┘                                 │",
          "│                                                                              │",
          "│        Sort by:                    See:                      Print:          │",
          "│                                                                              │",
          "│                   ░░                          ░░                        ░░   │",
          "│                   ░░                          ░░                        ░░   │",
          "│                   ░░                          ░░          ░░░░░░░░░░░░░░░░   │",
          "│                   ░░                          ░░                             │",
          "│                   ░░           ░░░░░░░░░░░░░░░░░                             │",
          "│                   ░░                                                         │",
          "│                   ░░                                                         │",
          "│      ░░░░░░░░░░░░░░░                Exit                  Maintenance        │",
          "│                                                                              │",
          "│                                               ░░                        ░░   │",
          "│                                               ░░                        ░░   │",
          "│                                 ░░░░░░░░░░░░░░░░          ░░░░░░░░░░░░░░░░   │",
          "│                                                                              │",
          "└─ <F3> About ────────────────────  <F1> HELP  ────────────────────────────────┘",
      }, on(kRed, kBlack)),
      text(3, 7, " K I T H L Y ", on(kLightRed, kBlack)),
      text(7, 37, "Main Menu", on(kLightCyan, kBlack)),
      text(25, 36, " <F1> HELP ", on(kYellow, kRed)),
      display(2, 26, Picture::text(30), v.name, on(kYellow, kBlack)),
      display(3, 26, Picture::text(30), v.addr1, on(kYellow, kBlack)),
      display(4, 26, Picture::text(30), v.addr2, on(kYellow, kBlack)),
      display(4, 65, Picture::date(), v.today, on(kLightCyan, kBlack)),
      stop(12, 9),
      stop(12, 9),
      menu(12, 9, v.choice, {
          item(12, 9, "  Name  ", panel, bar),
          item(12, 33, " Phone numbers ", panel, bar),
          item(12, 61, "  Reports  ", panel, bar),
          item(14, 8, "  Company  ", panel, bar),
          item(14, 34, "  Birthdays  ", panel, bar),
          item(16, 8, "  Category  ", panel, bar),
          item(21, 37, "  Quit  ", panel, bar),
          item(21, 63, "  Menu  ", panel, bar),
      }),
  });
  // clang-format on
}

// The main menu as it looks when it opens (header fields empty, no item highlighted).
inline std::string main_menu_picture() {
  // clang-format off
  return rows({
      "┌──────────────────────┬────────────────────────────────┬──────────────────────┐",
      "│                      │                                │                      │",
      "│    ≡ K I T H L Y ≡   │                                │                      │",
      "│                      │                                │                      │",
      "│         1.0s         └────────────────────────────────┘                      │",
      "│                                  ┌─────────┐                                 │",
      "│──────────────────────────────────┤Main Menu├─────────────────────────────────│",
      "│                                  └─────────┘                                 │",
      "│                                                                              │",
      "│        Sort by:                    See:                      Print:          │",
      "│                                                                              │",
      "│         Name      ░░           Phone numbers  ░░            Reports     ░░   │",
      "│                   ░░                          ░░                        ░░   │",
      "│        Company    ░░             Birthdays    ░░          ░░░░░░░░░░░░░░░░   │",
      "│                   ░░                          ░░                             │",
      "│        Category   ░░           ░░░░░░░░░░░░░░░░░                             │",
      "│                   ░░                                                         │",
      "│                   ░░                                                         │",
      "│      ░░░░░░░░░░░░░░░                Exit                  Maintenance        │",
      "│                                                                              │",
      "│                                     Quit      ░░              Menu      ░░   │",
      "│                                               ░░                        ░░   │",
      "│                                 ░░░░░░░░░░░░░░░░          ░░░░░░░░░░░░░░░░   │",
      "│                                                                              │",
      "└─ <F3> About ────────────────────  <F1> HELP  ────────────────────────────────┘",
  });
  // clang-format on
}

}  // namespace kithly::screen::testing
