#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/main_menu_picture.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

// The menu loop every menu procedure runs: stops 1 and 2, the menu as field 3.
class MenuLoop : public ScreenSession {
 protected:
  // Runs the loop on the open screen; `chosen` is called with each choice.
  void run_menu_loop(bool esc_leaves, const std::function<void(int)>& chosen) {
    hide_cursor();
    while (true) {
      alert();
      alert(key::kF4);
      alert(key::kF10);
      accept();
      if (last_key() == key::kF4) return;
      if (last_key() == key::kF10) {
        update();
        select(Relative::current);
        select();
        continue;
      }
      switch (field_number()) {
        case 1:
          if (last_key() == key::kEsc) {
            if (esc_leaves) return;
            select(3);
          }
          break;
        case 2:
          select(last_key() == key::kEsc ? 1 : 3);
          break;
        case 3:
          chosen(choice());
          break;
      }
    }
  }

  void maintenance_menu() {
    base::Text<32> choice;
    ScreenDef s = full_screen(attribute(kWhite, kBlue), "MNTNCE_M",
                              {
                                  area(2, 44, 8, 36, {}),
                                  area(4, 50, 3, 24, on(kBlack, kLightGrey)),
                                  stop(5, 51),
                                  stop(5, 51),
                                  menu(5, 51, choice,
                                       {item(5, 51, "  Change System Date  ",
                                             on(kBlack, kLightGrey), selected(kWhite, kBlack))}),
                              });
    s.keep_underneath = true;
    ScreenHandle h = open_screen(std::move(s));
    run_menu_loop(true, [&](int item) { calls.push_back(100 + item); });
  }

  void main_menu() {
    app::MainMenuFields vars;
    ScreenHandle h = open_screen(app::main_menu_screen(vars));
    run_menu_loop(false, [&](int item) {
      calls.push_back(item);
      if (item == 8) maintenance_menu();
    });
  }

  std::vector<int> calls;
};

TEST_F(MenuLoop, ChoicesCallTheirProceduresAndTheMenuComesBackUnchanged) {
  keys("Enter 'c' Enter");        // Name, then Company
  keys("Down Down Right Enter");  // Menu: the maintenance menu over the main menu
  headless_.keys.then([&] {
    EXPECT_EQ(at(5, 51, 22), "  Change System Date  ");
    EXPECT_EQ(at(21, 63, 8), "  Menu  ");  // the main menu shows around the box
    keys("Enter Esc");                     // its item, then Esc leaves it
  });
  headless_.keys.then([&] {
    EXPECT_EQ(picture(), app::testing::main_menu_picture());  // as it was, the highlight aside
    EXPECT_EQ(attr(21, 63), attribute(kWhite, kBlack));       // still on Menu
    keys("Esc Up Home Right Right F10");  // Esc and Up stay in the main menu; F10 chooses
  });
  headless_.keys.then([&] { keys("F4"); });
  main_menu();
  EXPECT_EQ(calls, (std::vector<int>{1, 4, 8, 101, 3}));
}

}  // namespace
}  // namespace kithly::screen
