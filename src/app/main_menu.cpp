#include "app/main_menu.h"

#include "app/about_screen.h"
#include "app/main_menu_screen.h"
#include "app/maintenance_menu.h"
#include "app/quit_screen.h"
#include "app/start_up.h"
#include "book/action.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "book/sound_cues.h"
#include "browse/lists.h"
#include "forms/forms.h"
#include "print/last_report.h"
#include "reports/reports.h"
#include "screen/cell_glyphs.h"
#include "screen/menu_loop.h"
#include "screen/screen.h"

namespace kithly::app {
namespace {

using book::SET;

void call_item(int item) {
  switch (item) {
    case 1:
      browse::NAMES_TAB();
      return;
    case 2:
      browse::PHONE_TAB();
      return;
    case 3:
      reports::RPT_MENU();
      return;
    case 4:
      browse::CO_TAB();
      return;
    case 5:
      browse::BDAY_TABLE();
      return;
    case 6:
      browse::NAM_CAT_TAB();
      return;
    case 7:
      QUIT();
      return;
    case 8:
      MNTNCE_MENU();
      return;
    default:
      return;
  }
}

// The start of the day's use, once per run: the date, the settings record (added blank and
// filled in when there is none yet), the welcome cue and the phone list when the settings
// ask for them.
void start_the_day() {
  forms::SET_FRM();
  book::SETUP().get(1);
  // Only a file without its record is a first start; a damaged one is never added to.
  const int settings = book::SETUP().error_code();
  if (settings != store::error::kNone && settings != store::error::kRecordNotFound)
    stop_for_good("Cannot Open " + book::SETUP().name() +
                  " - Error: " + book::SETUP().error_text());
  if (settings == store::error::kRecordNotFound) {
    book::SETUP().clear_blank();
    book::SETUP().add();
    book::call_keeping_action(forms::SETUP_FRM);
  }
  if (book::sound_on()) book::BEEP2();
  if (SET.SHO_TAB.clip() == "Yes") browse::PHONE_TAB();
}

void refresh_header(MainMenuFields& f) {
  f.name = screen::centre(SET.NAME.view(), 30);
  f.addr1 = screen::centre(SET.ADDR1.view(), 30);
  f.addr2 = screen::centre(SET.ADDR2.view(), 30);
  f.today = screen::today();
  f.printed = screen::centre(screen::cell_glyphs(print::last_report_line(kPrintedWidth)),
                             static_cast<int>(kPrintedWidth));
  screen::display();
}

}  // namespace

void MAIN() {
  MainMenuFields f;
  screen::ScreenHandle menu = screen::open_screen(main_menu_screen(f));
  screen::hide_cursor();
  f.choice = "";
  start_the_day();
  // The menu waits for a key of its own: an F4 that left the date dialog, the settings form
  // or the phone list is not a request to end the program.
  screen::select(3);
  screen::run_menu({
      .refresh = [&f] { refresh_header(f); },
      .keys = {{key::kF5, [] { book::call_keeping_action(forms::SETUP_FRM); }},
               {key::kF3, [] { book::call_keeping_action(ABOUT); }}},
      .esc_leaves = false,
      .choose = call_item,
  });
}

}  // namespace kithly::app
