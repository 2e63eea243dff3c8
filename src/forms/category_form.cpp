#include <optional>

#include "book/globals.h"
#include "book/program_files.h"
#include "book/sound_cues.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "screen/shadow.h"

namespace kithly::forms {
namespace {

// A window by the cursor. Fields: 1 the entry stop, 2 the category, 3 the save stop, 4 the
// delete stop.
screen::ScreenDef category_form_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour shadow = on(kDarkGrey, kBlack);
  // clang-format off
  ScreenDef s = window(7, 37, std::nullopt, attribute(kWhite, kCyan), "CATEGORY", {
      area(1, 1, 6, 36, {}),
      drawing(1, 1, {
          "┌─                                ─┐",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "│                                  │",
          "└──────────────────────────────────┘",
      }),
      text(4, 7, "Category:"),
      screen::shadow(2, 37, 5, 1, shadow),
      screen::shadow(7, 3, 1, 35, shadow),
      display(1, 4, Picture::text(30), book::FORM_MESSAGE, on(kYellow, kCyan)),
      stop(1, 34),
      entry(4, 17, Picture::text(15), book::CAT.CATEGORY,
            {.required = true, .upper = true, .left_justify = true, .auto_advance = true},
            on(kBlack, kCyan), selected(kBlack, kLightGrey)),
      stop(4, 32),
      pause(4, 32, ""),
  });
  // clang-format on
  return s;
}

}  // namespace

void CATEGORY_FRM() {
  run_form({
      .screen = category_form_screen(),
      .file = book::CATEGORY,
      .file_name = "CATEGORY",
      .fields = {{2, book::three_tone_cue}},
  });
}

}  // namespace kithly::forms
