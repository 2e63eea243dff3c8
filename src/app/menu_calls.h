#pragma once

#include <functional>

// The procedures the main menu reaches beyond the shell: the lists and the report menu.
// Each slot holds its procedure once that procedure is part of the program; until then it
// is empty, and the menu item does nothing. Tests may put their own procedures into the
// slots (and put the program's back afterwards).
namespace kithly::app {

using Procedure = std::function<void()>;

struct MenuCalls {
  Procedure NAMES_TAB;
  Procedure PHONE_TAB;
  Procedure RPT_MENU;
  Procedure CO_TAB;
  Procedure BDAY_TABLE;
  Procedure NAM_CAT_TAB;
};

MenuCalls& menu_calls();

// Calls the procedure of a slot; an empty slot does nothing.
inline void call(const Procedure& procedure) {
  if (procedure) procedure();
}

}  // namespace kithly::app
