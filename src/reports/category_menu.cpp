#include "base/field_types.h"
#include "reports/reports.h"
#include "screen/menu_loop.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::reports {
namespace {

screen::ScreenDef category_menu_screen(base::Text<32>& choice) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour panel = on(kBlack, kLightGrey);
  // The band has the window's own colours and lies over rows 10 and 11 of the panel, which spans
  // rows 3 to 14. The panel so looks like two blocks, three items above and Birthdays below.
  const Colour band = on(kWhite, kMagenta);
  const Colour panel_shadow = on(kDarkGrey, kMagenta);
  const Selected bar = selected_reverse();
  // clang-format off
  return window(16, 26, Position{8, 28}, attribute(kWhite, kMagenta), "CATEG_ME", {
      drawing(1, 1, {
          "┌────────────────────────┐",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "│                        │",
          "└────────────────────────┘",
      }),
      text(1, 9, "Print What?", on(kLightCyan, kMagenta)),
      area(3, 4, 12, 19, panel),
      area(10, 4, 2, 19, band),
      screen::shadow(4, 23, 7, 1, panel_shadow),
      screen::shadow(10, 5, 1, 18, panel_shadow),
      screen::shadow(13, 23, 3, 1, panel_shadow),
      screen::shadow(15, 5, 1, 18, panel_shadow),
      stop(4, 7),
      stop(4, 7),
      menu(4, 7, choice, {
          item(4, 7, "  Addresses  ", panel, bar),
          item(6, 5, "  Phone Numbers  ", panel, bar),
          item(8, 5, "  Both of above  ", panel, bar),
          item(13, 9, "Birthdays", panel, bar),
      }),
  });
  // clang-format on
}

void run_item(int item) {
  switch (item) {
    case 1:
      ADD_CAT_RPT();
      return;
    case 2:
      PHONE_CAT();
      return;
    case 3:
      PRN_NAM_ADD();
      return;
    case 4:
      CAT_BDAY_RPT();
      return;
    // A number outside 1 to 4 starts no report.
    default:
      return;
  }
}

}  // namespace

void CATEGORY_MEN() {
  // Declared before the screen handle, so that it is destroyed after it.
  base::Text<32> choice;
  screen::ScreenHandle menu = screen::open_screen(category_menu_screen(choice));
  screen::hide_cursor();
  choice = "";
  screen::run_menu({.choose = run_item});
}

}  // namespace kithly::reports
