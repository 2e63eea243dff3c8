#include "app/main_menu.h"

#include "app/main_menu_screen.h"
#include "app/menu_calls.h"
#include "app/screen/screen.h"
#include "app/today.h"
#include "data/buffers.h"

namespace kithly::app {
namespace {

using data::SET;

void call_item(int item) {
  MenuCalls& calls = menu_calls();
  switch (item) {
    case 1:
      call(calls.NAMES_TAB);
      return;
    case 2:
      call(calls.PHONE_TAB);
      return;
    case 3:
      call(calls.RPT_MENU);
      return;
    case 4:
      call(calls.CO_TAB);
      return;
    case 5:
      call(calls.BDAY_TABLE);
      return;
    case 6:
      call(calls.NAM_CAT_TAB);
      return;
    default:
      return;
  }
}

void refresh_header(MainMenuFields& f) {
  f.name = screen::centre(SET.NAME.view(), 30);
  f.addr1 = screen::centre(SET.ADDR1.view(), 30);
  f.addr2 = screen::centre(SET.ADDR2.view(), 30);
  f.today = today();
  screen::display();
}

}  // namespace

void MAIN() {
  MainMenuFields f;
  screen::ScreenHandle menu = screen::open_screen(main_menu_screen(f));
  screen::hide_cursor();
  f.choice = "";
  while (true) {
    refresh_header(f);
    screen::alert();
    screen::alert(key::kF4);
    screen::alert(key::kF10);
    screen::accept();
    if (screen::last_key() == key::kF4) return;
    if (screen::last_key() == key::kF10) {
      screen::update();
      screen::select(screen::Relative::current);
      screen::select();
      continue;
    }
    switch (screen::field_number()) {
      case 1:
        if (screen::last_key() == key::kEsc) screen::select(3);
        break;
      case 2:
        screen::select(screen::last_key() == key::kEsc ? 1 : 3);
        break;
      case 3:
        call_item(screen::choice());
        break;
      default:
        break;
    }
  }
}

}  // namespace kithly::app
