#include <cstdint>

#include "book/globals.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "screen/elements.h"
#include "screen/picture.h"
#include "screen/screen.h"
#include "screen/shadow.h"

namespace kithly::forms {
namespace {

using book::ENTERED_DATE;

screen::ScreenDef date_form_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  // The field refuses a date that does not exist by itself, and "required" refuses a blank
  // one: today never becomes "no date".
  const EntryOptions date_options{
      .required = true, .number_lock = true, .auto_advance = true, .overwrite = true};
  // clang-format off
  return window(8, 35, Position{1, 24}, attribute(kWhite, kRed), "", {
      drawing(1, 1, {
          "╔════════════════════════════════╗",
          "║                                ║",
          "║   Today's date is:         ,   ║",
          "║  press <Enter> to accept or    ║",
          "║  type the correct date.        ║",
          "║                                ║",
          "╚════════════════════════════════╝",
      }),
      text(4, 11, "Enter", on(kYellow, kRed)),
      screen::shadow(2, 35, 7, 1, on(kDarkGrey, kBlack)),
      screen::shadow(8, 3, 1, 32, on(kDarkGrey, kBlack)),
      stop(5, 26),
      entry(3, 22, Picture::date(), ENTERED_DATE, date_options, {}, selected(kBlack, kLightGrey)),
      stop(3, 30),
  });
  // clang-format on
}

}  // namespace

void SET_FRM() {
  const std::int32_t shown = screen::today();
  ENTERED_DATE = shown;
  run_dialog({
      .screen = date_form_screen(),
      .fields = {{2,
                  [shown] {
                    // The date shown, taken back unchanged, is today itself: its two-digit
                    // year alone would be read as another century ("00" is 1900).
                    if (screen::format_date(ENTERED_DATE) == screen::format_date(shown))
                      ENTERED_DATE = shown;
                    screen::set_today(ENTERED_DATE);
                  }}},
  });
}

}  // namespace kithly::forms
