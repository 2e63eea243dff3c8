#pragma once

#include <cstdint>

#include "base/field_types.h"
#include "screen/elements.h"

namespace kithly::app {

inline constexpr std::size_t kPrintedWidth = 78;

// What the main menu's fields show: the owner's name and address centred in the header,
// today's date, the highlighted item's text, and on the blank line under the items when
// the last report printed and where it went.
struct MainMenuFields {
  base::Text<30> name, addr1, addr2;
  std::int32_t today = 0;
  base::Text<32> choice;
  base::Text<kPrintedWidth> printed;
};

// Field 1 and 2 are stops where the menu is, field 3 the menu of eight items.
screen::ScreenDef main_menu_screen(MainMenuFields& fields);

}  // namespace kithly::app
