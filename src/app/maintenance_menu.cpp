#include "app/maintenance_menu.h"

#include "base/field_types.h"
#include "forms/forms.h"
#include "screen/menu_loop.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::app {
namespace {

// The box fills columns 44 to 79, so its right shadow has only column 80 left and is one column
// wide.
screen::ScreenDef maintenance_menu_screen(base::Text<32>& choice) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour panel = on(kBlack, kLightGrey);
  // clang-format off
  ScreenDef s = full_screen(attribute(kWhite, kBlue), "MNTNCE_M", {
      area(2, 44, 8, 36, {}),
      drawing(2, 44, {
          "┌──────────────────────────────────┐",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "└──────────────────────────────────┘",
      }),
      text(2, 57, "Choose One", on(kLightCyan, kBlue)),
      text(9, 57, " <F1> HELP ", on(kYellow, kRed)),
      screen::shadow(3, 80, 8, 1, on(kDarkGrey, kBlack)),
      screen::shadow(10, 45, 1, 35, on(kDarkGrey, kBlack)),
      area(4, 50, 3, 24, panel),
      stop(5, 51),
      stop(5, 51),
      menu(5, 51, choice, {
          item(5, 51, "  Change System Date  ", panel, selected(kWhite, kBlack)),
      }),
  });
  // clang-format on
  s.keep_underneath = true;
  return s;
}

}  // namespace

void MNTNCE_MENU() {
  base::Text<32> choice;
  // Declared after choice, so that the screen closes before the field it was built on goes away.
  screen::ScreenHandle menu = screen::open_screen(maintenance_menu_screen(choice));
  screen::hide_cursor();
  choice = "";
  // Item numbers start at 1; a further item needs its own branch here.
  screen::run_menu({.choose = [](int item) {
    if (item == 1) forms::SET_FRM();
  }});
}

}  // namespace kithly::app
