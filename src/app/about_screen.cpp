/*
 * Shows a framed full-screen page with the program's name and version and waits there at a pause.
 * about_screen builds the definition as plain data, and ABOUT opens it, runs the pause and passes
 * the outcome on through the shared ACTION.
 */
#include "app/about_screen.h"

#include "book/globals.h"
#include "book/sound_cues.h"
#include "screen/pause_screen.h"
#include "screen/screen.h"

namespace kithly::app {
namespace {

// Positions are row, then column, counted from 1, and the texts are laid over the drawing. The
// title's 11 characters fill columns 33 to 43, so the marks at 31 and 45 each stand one blank
// away; a longer title means moving the right mark and the version. The top border is left open
// for the prompt, whose 13 characters run from column 35 to 47.
screen::ScreenDef about_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  // clang-format off
  return full_screen(attribute(kYellow, kBrown), "", {
      drawing(1, 1, {
          "┌────────────────────────────────               ───────────────────────────────┐",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "├──────────────────────────────────────────────────────────────────────────────┤",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "├──────────────────────────────────────────────────────────────────────────────┤",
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
          "└──────────────────────────────────────────────────────────────────────────────┘",
      }),
      text(3, 31, "≡"),
      text(3, 33, "K I T H L Y"),
      text(3, 45, "≡"),
      text(3, 48, "1.0s"),
      stop(1, 35),
      pause(1, 35, "Enter to Exit", on(kWhite, kBrown)),
      stop(1, 35),
  });
  // clang-format on
}

}  // namespace

// The handle must stay a named local: it has to live while the pause runs and is destroyed on
// return.
void ABOUT() {
  screen::ScreenHandle handle = screen::open_screen(about_screen());
  // ACTION is set only when the pause returns true; otherwise it keeps what it held. The main menu
  // calls this through call_keeping_action.
  if (screen::run_pause_screen(book::BEEPS)) book::ACTION = book::kDone;
}

}  // namespace kithly::app
