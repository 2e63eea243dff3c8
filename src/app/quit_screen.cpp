/*
 * Asks before the program ends, and ends it with an exception. QUIT runs the pause screen, and a
 * true answer leads to EXIT2DOS, whose ProgramExit travels up to the catch in run_program.
 */
#include "app/quit_screen.h"

#include "screen/pause_screen.h"
#include "screen/program_exit.h"
#include "screen/screen.h"

namespace kithly::app {
namespace {

// The word ENTER takes columns 31 to 35, between the marks at 30 and 36.
screen::ScreenDef quit_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour box = on(kLightGreen, kBlack);
  const Colour key_mark = on(kLightCyan, kBlack);
  const Colour words = on(kLightGrey, kBlack);
  // clang-format off
  return full_screen(attribute(kYellow, kBlack), "", {
      drawing(7, 15, {
          "          ╓───────────────────────────────╖",
          "          ║                               ║",
          "──────────╢                               ╟──────────",
          "          ║                               ║",
          "          ╙───────────────────────────────╜",
      }, box),
      text(8, 34, "<<"),
      text(8, 38, "KITHLY"),
      text(8, 46, ">>"),
      text(9, 39, "1.0s"),
      text(15, 30, "<", key_mark),
      text(15, 36, ">", key_mark),
      text(15, 38, "to Quit KITHLY ", words),
      text(17, 28, "<", key_mark),
      text(17, 29, "ESC", on(kYellow, kBlack)),
      text(17, 32, ">", key_mark),
      text(17, 34, "to go back to KITHLY", words),
      stop(15, 31),
      pause(15, 31, "ENTER", on(kYellow, kBlack)),
      stop(15, 31),
  });
  // clang-format on
}

}  // namespace

// Throwing, rather than exiting on the spot, lets the destructors on the way run, among them the
// one that closes the data files.
void EXIT2DOS() {
  throw screen::ProgramExit{};
}

void QUIT() {
  // On a false answer the handle goes out of scope, which closes the quit screen.
  screen::ScreenHandle handle = screen::open_screen(quit_screen());
  if (screen::run_pause_screen()) EXIT2DOS();
}

}  // namespace kithly::app
