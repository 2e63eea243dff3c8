/*
 * Repeats accept over three fields and turns the last key and the field number into a result. F4
 * is looked at first, so it ends the loop from whichever field is current.
 */
#include "screen/pause_screen.h"

#include "screen/screen.h"

namespace kithly::screen {

bool run_pause_screen(const std::function<void()>& after_pause) {
  screen::hide_cursor();
  screen::display();
  while (true) {
    screen::alert();
    screen::alert(key::kF10);
    screen::alert(key::kF4);
    screen::accept();
    const int key = screen::last_key();
    if (key == key::kF4) return false;
    if (key == key::kF10) {
      screen::advance_from_current();
      continue;
    }
    switch (screen::field_number()) {
      case 1:
        if (key == key::kEsc) return false;
        break;
      case 2:
        // Key 0 passes without a beep, just as Enter does.
        if (key != key::kEnter && key != key::kF10 && key != 0) {
          screen::beep();
          screen::select(2);
        }
        if (after_pause) after_pause();
        break;
      case 3:
        return true;
      default:
        break;
    }
  }
}

}  // namespace kithly::screen
