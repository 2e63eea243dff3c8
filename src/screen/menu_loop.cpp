/*
 * Repeats accept on a menu screen and acts on the last key and the field where accept ended, until
 * F4 or a permitted Esc returns. The alert keys are set anew on each round, before accept.
 */
#include "screen/menu_loop.h"

#include "screen/screen.h"

namespace kithly::screen {

void run_menu(const MenuLoop& menu) {
  while (true) {
    if (menu.refresh) menu.refresh();
    screen::alert();
    screen::alert(key::kF4);
    screen::alert(key::kF10);
    for (const MenuKey& k : menu.keys) screen::alert(k.key);
    screen::accept();
    const int key = screen::last_key();
    bool own_key = false;
    // The menu's own keys are looked up before F4 and F10, so an entry for one of those replaces
    // its usual meaning.
    for (const MenuKey& k : menu.keys) {
      if (k.key != key) continue;
      screen::update_current();
      k.run();
      screen::select(screen::Relative::current);
      own_key = true;
      break;
    }
    if (own_key) continue;
    if (key == key::kF4) return;
    if (key == key::kF10) {
      screen::advance_from_current();
      continue;
    }
    switch (screen::field_number()) {
      case 1:
        if (key == key::kEsc) {
          if (menu.esc_leaves) return;
          screen::select(3);
        }
        break;
      case 2:
        // Esc goes on to field 1; another key leads back into the menu.
        screen::select(key == key::kEsc ? 1 : 3);
        break;
      case 3:
        if (menu.choose) menu.choose(screen::choice());
        break;
      default:
        break;
    }
  }
}

}  // namespace kithly::screen
