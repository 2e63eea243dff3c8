#include <string>
#include <utility>
#include <vector>

#include "book/globals.h"
#include "book/month_names.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "forms/print_again.h"
#include "reports/reports.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::forms {
namespace {

using book::ACTION;
using book::PICKED_MONTH;

// The box on the right; the rest of the window keeps what is underneath.
screen::ScreenDef month_form_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour box = on(kYellow, kBrown);
  const Colour label = on(kLightCyan, kBrown);
  const Selected bar = selected(kBlack, kLightGrey);
  // clang-format off
  ScreenDef s = window(21, 60, Position{3, 20}, attribute(kYellow, kBrown), "MONTH", {
      area(1, 42, 16, 18, box),
      drawing(1, 42, {
          "┌────────────────┐",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "│                │",
          "└────────────────┘",
      }),
      text(1, 44, " Pick a Month ", box),
      text(16, 45, "  <F1> HELP  ", box),
      screen::shadow(2, 60, 16, 1, on(kDarkGrey, kBlack)),
      screen::shadow(17, 44, 1, 16, on(kDarkGrey, kBlack)),
      text(20, 7, "═══════════════════════════════", on(kLightCyan, kBlue)),
  });
  // clang-format on
  std::vector<MenuItem> items;
  for (int month = 0; month <= 12; ++month) {
    const std::string number = std::to_string(month);
    const int row = 2 + month;
    // The numbers stand right-aligned at column 46.
    items.push_back(item(row, 47 - static_cast<int>(number.size()), number, box, bar));
    s.elements.push_back(text(row, 48, month == 0 ? "None" : book::month_name(month), label));
  }
  s.elements.push_back(stop(16, 58));
  Element months = menu(2, 44, PICKED_MONTH, std::move(items));
  std::get<Menu>(months).value_colour = on(kBrown, kBrown);
  s.elements.push_back(std::move(months));
  s.elements.push_back(stop(14, 47));
  s.keep_underneath = true;
  return s;
}

// Down on the last month leaves the menu without a choice; like Up on the first, it stays
// in the menu instead of printing the month that happens to be highlighted.
void stay_unless_chosen() {
  if (screen::choice() == 0) screen::select(2);
}

// The last stop, reached once a month has been chosen: None ends the form; a month is
// printed and the menu is offered again, as the report leaves ACTION as it found it.
bool print_the_month() {
  if (ACTION != book::kDelete && PICKED_MONTH.clip() == "0") {
    ACTION = book::kChange;
    return true;
  }
  return print_again(reports::BDAY_MO_RPT);
}

}  // namespace

void MONTH_FRM() {
  PICKED_MONTH = "";
  run_dialog({
      .screen = month_form_screen(),
      .fields = {{2, stay_unless_chosen}},
      .finish = print_the_month,
  });
}

}  // namespace kithly::forms
