#include <string_view>
#include <vector>

#include "base/field_types.h"
#include "forms/forms.h"
#include "reports/reports.h"
#include "screen/menu_loop.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::reports {
namespace {

// "Birthdays" with each letter in a colour of its own.
void add_birthdays_title(std::vector<screen::Element>& e) {
  using namespace screen;  // NOLINT: the colour names read like the screen
  // The two tables run in parallel: nine letters, nine colours. A longer word needs more colours,
  // or the loop reads past the end of kLetters. The letters land in columns 50 to 58, right after
  // the "of " at column 47.
  constexpr std::string_view kWord = "Birthdays";
  constexpr Colours kLetters[] = {kWhite,      kYellow, kLightMagenta, kLightRed,    kLightCyan,
                                  kLightGreen, kWhite,  kYellow,       kLightMagenta};
  for (std::size_t i = 0; i < kWord.size(); ++i)
    e.push_back(text(15, 50 + static_cast<int>(i), kWord.substr(i, 1), on(kLetters[i], kBlue)));
}

// The menu writes to `choice` by reference, so the caller's variable has to live as long as the
// screen. The order of the items fixes the numbers that run_item switches on.
screen::ScreenDef report_menu_screen(base::Text<32>& choice) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour frame = on(kLightCyan, kBlue);
  const Colour panel = on(kBlack, kLightGrey);
  const Colour panel_shadow = on(kDarkGrey, kBlue);
  const Colour drop_shadow = on(kBlack, kBlack);
  // The current item swaps its colours: black on light grey, 0x70, becomes light grey on black,
  // 0x07.
  const Selected bar = selected_reverse();
  // clang-format off
  ScreenDef s = full_screen(attribute(kLightCyan, kBlue), "RPT_MENU", {
      shade(1, 1, 25, 80, on(kDarkGrey, kBlack)),
      area(4, 15, 19, 52, frame),
      drawing(4, 15, {
          "┌──────────────────────────────────────────────────┐",
          "│                                                  │",
          "│                                                  │",
          "├────────────────────────┬─────────────────────────┤",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        ├─────────────────────────┤",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "│                        │                         │",
          "└────────────────────────┴─────────────────────────┘",
      }, frame),
      area(5, 67, 19, 1, drop_shadow),
      area(23, 16, 1, 51, drop_shadow),
      text(4, 36, " Reports ", on(kBlack, kLightGrey)),
      text(4, 45, "▄", on(kBlack, kBlue)),
      text(5, 37, "▀▀▀▀▀▀▀▀▀", on(kBlack, kBlue)),
      text(7, 23, "Print All:", frame),
      text(7, 45, "Print By Category", frame),
      text(14, 46, "Print one month ", frame),
      text(15, 47, "of ", frame),
      text(22, 35, " <F1> HELP ", on(kYellow, kRed)),
      area(9, 43, 3, 21, panel),
      screen::shadow(10, 64, 3, 1, panel_shadow),
      screen::shadow(12, 44, 1, 20, panel_shadow),
      area(11, 17, 7, 21, panel),
      screen::shadow(12, 38, 7, 1, panel_shadow),
      screen::shadow(18, 18, 1, 20, panel_shadow),
      area(17, 43, 3, 20, panel),
      screen::shadow(18, 63, 3, 1, panel_shadow),
      screen::shadow(20, 44, 1, 19, panel_shadow),
  });
  add_birthdays_title(s.elements);
  // The two stops are fields 1 and 2 and the menu is field 3. A move back from the menu reaches a
  // stop, which ends the accept with field 2 completed and so tells leaving apart from choosing an
  // item.
  s.elements.insert(s.elements.end(), {
      stop(10, 44),
      stop(10, 44),
      menu(10, 44, choice, {
          item(10, 44, "  Pick a category  ", panel, bar),
          item(12, 21, "  Addresses  ", panel, bar),
          item(14, 19, "  Phone numbers  ", panel, bar),
          item(16, 21, "  Birthdays  ", panel, bar),
          item(18, 45, "  Pick a month  ", panel, bar),
      }),
  });
  // clang-format on
  s.keep_underneath = true;
  return s;
}

// Numbers follow the order of the items in report_menu_screen, from 1; a new or moved item needs
// its case changed here too. Other numbers do nothing.
void run_item(int item) {
  switch (item) {
    case 1:
      forms::CATEGORY2FRM();
      return;
    case 2:
      ADD_RPT();
      return;
    case 3:
      PHONE_RPT();
      return;
    case 4:
      ALL_BDAY_RPT();
      return;
    case 5:
      forms::MONTH_FRM();
      return;
    default:
      return;
  }
}

}  // namespace

void RPT_MENU() {
  // Declared before the screen handle so that it is destroyed after it, as the menu element refers
  // to it.
  base::Text<32> choice;
  screen::ScreenHandle menu = screen::open_screen(report_menu_screen(choice));
  screen::hide_cursor();
  choice = "";
  screen::run_menu({.choose = run_item});
}

}  // namespace kithly::reports
