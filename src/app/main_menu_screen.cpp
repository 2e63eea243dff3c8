/*
 * Lays out the main menu as one full-screen definition: first the frame, boxes and shadows, then
 * the values from the caller's MainMenuFields, then the stops and the menu. Positions are fixed
 * numbers counted from row 1, column 1, on 25 rows of 80 columns, and neighbouring parts are
 * fitted to one another, so moving one usually means moving others. Nothing is acted on here; the
 * code that runs the screen decides what an item does.
 */
#include "app/main_menu_screen.h"

#include "screen/shadow.h"

namespace kithly::app {

// Elements are given the fields of f itself, so keep f alive while the screen is in use. The frame
// leaves gaps for what goes into it: row 7 is blank in columns 36 to 46, where the 11 wide Main
// Menu box is joined on. The printed line is 78 wide from column 2 and so ends at column 79,
// inside the frame. Both stops count as fields; without one of them the menu would become field 2.
// Items run row by row across the panels, in the order of the MenuCalls slots, with Quit and Menu
// last.
screen::ScreenDef main_menu_screen(MainMenuFields& f) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  // Used for the panel areas and for the items at rest, so that an item without the bar blends
  // into its panel.
  const Colour panel = on(kBlack, kLightGrey);
  const Selected bar = selected(kWhite, kBlack);
  const Colour heading = on(kLightCyan, kBlack);
  const Colour title = on(kLightRed, kBlack);
  // Areas and shadows are given as row, column, height, width. The panel area(11, 6, 8, 15) fills
  // rows 11 to 18 and columns 6 to 20, so its side shadow starts one row lower, at column 21.
  const Colour side_shadow = on(kDarkGrey, kBlack);
  // The strip below starts two columns further right than its panel, to meet the side shadow: for
  // the same panel, row 19, columns 8 to 22. A panel that moves or grows needs both strips
  // changed.
  const Colour under_shadow = on(kLightGrey, kBlack);
  // clang-format off
  return full_screen(attribute(kWhite, kBlack), "MM", {
      drawing(1, 1, {
          "┌──────────────────────┬────────────────────────────────┬──────────────────────┐",
          "│                      │                                │                      │",
          "│                      │                                │                      │",
          "│                      │                                │                      │",
          "│                      └────────────────────────────────┘                      │",
          "│                                                                              │",
          "│──────────────────────────────────           ─────────────────────────────────│",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "└─            ────────────────────             ────────────────────────────────┘",
      }, on(kRed, kBlack)),
      text(3, 6, "≡", title),
      text(3, 7, " K I T H L Y ", title),
      text(3, 20, "≡", title),
      text(5, 11, "1.0s", title),
      drawing(6, 36, {
          "┌─────────┐",
          "┤         ├",
          "└─────────┘",
      }, heading),
      text(7, 37, "Main Menu", heading),
      text(10, 10, "Sort by:", heading),
      text(10, 38, "See:", heading),
      text(10, 64, "Print:", heading),
      text(19, 39, "Exit", heading),
      text(19, 61, "Maintenance", heading),
      area(11, 6, 8, 15, panel),
      area(11, 32, 5, 17, panel),
      area(11, 59, 3, 16, panel),
      area(20, 33, 3, 16, panel),
      area(20, 59, 3, 16, panel),
      shadow(12, 21, 7, 2, side_shadow),
      shadow(19, 8, 1, 15, under_shadow),
      shadow(12, 49, 4, 2, side_shadow),
      shadow(16, 34, 1, 17, under_shadow),
      shadow(12, 75, 2, 2, side_shadow),
      shadow(14, 61, 1, 16, under_shadow),
      shadow(21, 49, 2, 2, side_shadow),
      shadow(23, 35, 1, 16, under_shadow),
      shadow(21, 75, 2, 2, side_shadow),
      shadow(23, 61, 1, 16, under_shadow),
      text(25, 4, "<F3> About", heading),
      text(25, 36, " <F1> HELP ", on(kYellow, kRed)),
      display(2, 26, Picture::text(30), f.name, on(kYellow, kBlack)),
      display(3, 26, Picture::text(30), f.addr1, on(kYellow, kBlack)),
      display(4, 26, Picture::text(30), f.addr2, on(kYellow, kBlack)),
      display(4, 65, Picture::date(), f.today, on(kLightCyan, kBlack)),
      display(24, 2, Picture::text(kPrintedWidth), f.printed),
      stop(12, 9),
      stop(12, 9),
      menu(12, 9, f.choice, {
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

}  // namespace kithly::app
