#pragma once

#include <functional>
#include <vector>

// The loop every menu screen runs. Its fields: 1 and 2 stops where the menu is, 3 the menu.
// F4 returns; F10 chooses the highlighted item as Enter does; Esc in the menu goes back to
// field 1, where it leaves the menu (or, for a menu that Esc must not leave, goes back into
// it). After a chosen item's procedure returns, the menu is current again with the same item
// highlighted.
namespace kithly::screen {

// A key of the menu's own. Its procedure runs, then the menu goes on in the same field.
struct MenuKey {
  int key = 0;
  std::function<void()> run;
};

struct MenuLoop {
  // Before each accept: what the menu shows besides its items (the main menu's header).
  std::function<void()> refresh = {};
  std::vector<MenuKey> keys = {};
  bool esc_leaves = true;
  // The chosen item by its number (1 = first); 0 or a number without an item calls
  // nothing.
  std::function<void(int item)> choose = {};
};

// Runs on the menu screen the caller has opened, until the menu is left.
void run_menu(const MenuLoop& menu);

}  // namespace kithly::screen
