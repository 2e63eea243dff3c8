/*
 * Keeps one table of procedures, built on the first call; callers get a reference, so a replaced
 * slot stays replaced until set back.
 */
#include "app/menu_calls.h"

#include "browse/lists.h"
#include "reports/report_menus.h"

namespace kithly::app {

MenuCalls& menu_calls() {
  static MenuCalls calls{
      .NAMES_TAB = browse::NAMES_TAB,
      .PHONE_TAB = browse::PHONE_TAB,
      .RPT_MENU = reports::RPT_MENU,
      .CO_TAB = browse::CO_TAB,
      .BDAY_TABLE = browse::BDAY_TABLE,
      .NAM_CAT_TAB = browse::NAM_CAT_TAB,
  };
  return calls;
}

}  // namespace kithly::app
