#include "book/globals.h"
#include "book/program_files.h"
#include "book/sound_cues.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "screen/elements.h"
#include "screen/shadow.h"

namespace kithly::forms {
namespace {

using book::SET;

// Builds a menu of two words side by side on one row, with the choice kept as text in `var`. Its
// three characters just hold the longest items, "Yes" and "Off".
screen::Element two_item_menu(int row, base::Text<3>& var, const char* first, int first_col,
                              const char* second, int second_col) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour label = on(kLightGrey, kRed);
  const Selected bar = selected(kBlack, kLightGrey);
  Element m =
      menu(row, 47, var,
           {item(row, first_col, first, label, bar), item(row, second_col, second, label, bar)});
  // Red on red hides the menu's own copy of the value, so only the two items are seen.
  std::get<Menu>(m).value_colour = on(kRed, kRed);
  return m;
}

// keep_underneath belongs with the full-screen shade: the shade dims what is already on the
// screen, which must therefore stay. The box covers columns 19 to 61 and rows 1 to 10, so its
// shadow falls on column 62 and row 11.
screen::ScreenDef setup_form_screen() {
  using namespace screen;  // NOLINT
  const Colour label = on(kLightGrey, kRed);
  // The same colours as the menus' bar, so the active field looks alike in entries and menus.
  const Selected edited = selected(kBlack, kLightGrey);
  const EntryOptions left_justify{.left_justify = true};
  // clang-format off
  ScreenDef s = full_screen(attribute(kWhite, kRed), "SET_FRM", {
      shade(1, 1, 25, 80, on(kDarkGrey, kBlack)),
      area(1, 19, 10, 43, {}),
      drawing(1, 19, {
          "┌────────────────          ───────────────┐",
          "│                  ▀▀▀▀▀▀▀                │",
          "│                                         │",
          "│                                         │",
          "│                                         │",
          "│                                         │",
          "│                                         │",
          "│                                         │",
          "│                                         │",
          "└───────────────           ───────────────┘",
      }, on(kBlack, kRed)),
      text(1, 37, " Setup ", on(kBlack, kLightGrey)),
      text(1, 44, "▄", on(kBlack, kRed)),
      text(10, 36, "<F1> HELP", on(kYellow, kRed)),
      screen::shadow(2, 62, 9, 1, on(kDarkGrey, kBlack)),
      screen::shadow(11, 21, 1, 42, on(kDarkGrey, kBlack)),
      text(3, 20, "Your Name:", label),
      text(4, 20, "& Address:", label),
      text(5, 29, ":", label),
      text(7, 33, "Sound:", label),
      text(8, 21, "Open with Phones?:", label),
      stop(10, 45),
      entry(3, 31, Picture::text(30), SET.NAME, left_justify, {}, edited),
      entry(4, 31, Picture::text(30), SET.ADDR1, left_justify, {}, edited),
      entry(5, 31, Picture::text(30), SET.ADDR2, left_justify, {}, edited),
      two_item_menu(7, SET.SOUND, "On", 40, "Off", 43),
      two_item_menu(8, SET.SHO_TAB, "Yes", 40, "No", 44),
      stop(8, 46),
      pause(8, 46, ""),
  });
  // clang-format on
  s.keep_underneath = true;
  return s;
}

}  // namespace

void SETUP_FRM() {
  // Set whatever the caller had in ACTION, so that a leftover add or delete request cannot reach
  // the settings record.
  book::ACTION = book::kChange;
  run_form({
      .screen = setup_form_screen(),
      .file = book::SETUP,
      .file_name = "SETUP",
      .fields =
          {
              {5, [] { SET.SHO_TAB = "No"; }},
              {6, book::three_tone_cue},
          },
      .refresh = {},
  });
}

}  // namespace kithly::forms
