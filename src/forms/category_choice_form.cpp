#include "book/action.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "browse/lists.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "forms/print_again.h"
#include "reports/reports.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::forms {
namespace {

using book::ACTION;
using book::CAT;
using book::CUR_CATEGORY;

screen::ScreenDef category_choice_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  // clang-format off
  ScreenDef s = window(5, 22, Position{3, 31}, attribute(kWhite, kRed), "", {
      area(1, 1, 4, 21, {}),
      drawing(1, 1, {
          "┌───────────────────┐",
          "│                   │",
          "│                   │",
          "└───────────────────┘",
      }, on(kLightGrey, kRed)),
      text(1, 6, " Currently "),
      text(2, 3, "Selected Category"),
      screen::shadow(2, 22, 4, 1, on(kDarkGrey, kBlack)),
      screen::shadow(5, 3, 1, 19, on(kDarkGrey, kBlack)),
      display(3, 6, Picture::text(15), CUR_CATEGORY, on(kYellow, kRed)),
      stop(2, 20),
      stop(3, 6),
      stop(3, 21),
  });
  // clang-format on
  return s;
}

// Field 2, reached at once after field 1: the pick list, opened on the category shown.
// Nothing picked goes back to field 1 with the key that left the list, so Esc there ends
// the form (and F4 ended the accept already).
void pick_a_category() {
  CAT.CATEGORY = CUR_CATEGORY;
  book::CATEGORY().get_by_key(book::CAT_BY_CATEGORY);
  if (book::call_keeping_action(browse::CATEGORY_TAB, book::kPick) != book::kDone) {
    screen::select(1);
    return;
  }
  CUR_CATEGORY = CAT.CATEGORY;
  screen::display();
}

// The last stop: the Print What? menu for the category picked; as the menu leaves ACTION
// unchanged, the pick list comes back after it.
bool print_the_category() {
  return print_again(reports::CATEGORY_MEN);
}

}  // namespace

void CATEGORY2FRM() {
  run_dialog({
      .screen = category_choice_screen(),
      .fields = {{2, pick_a_category}},
      .top_of_pass = [] { screen::display(); },
      .finish = print_the_category,
  });
}

}  // namespace kithly::forms
