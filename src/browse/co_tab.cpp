#include "book/globals.h"
#include "browse/browse_list.h"
#include "browse/list_columns.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "platform/key_codes.h"
#include "reports/reports.h"
#include "screen/screen.h"

namespace kithly::browse {

using book::NAM;

void CO_TAB() {
  Elements e;
  add_frame(e, 1, 16, 24, 64, kFrameColour);
  e.push_back(screen::text(1, 34, " Company List ", kTitleColour));
  e.push_back(screen::text(2, 18, "Type Company", kFrameColour));
  e.push_back(screen::text(3, 18, "name:", kFrameColour));
  e.push_back(screen::text(5, 22, "Company", kFrameColour));
  e.push_back(screen::text(5, 49, "Phone", kFrameColour));
  e.push_back(screen::text(24, 19, "<F6> Co. Rpt.", kKeyHelpColour));
  e.push_back(screen::text(24, 36, " <F1> HELP ", kKeyHelpColour));

  ListSettings s = people_list(book::NAM_BY_COMPANY);
  // The bar covers columns 19 to 61, and both columns must stay inside it: 20 to 44 and 48 to 60.
  s.rows = {.top = 7, .col = 19, .width = 43, .page_size = 17};
  s.columns = {
      {20, 25, [] { return NAM.COMPANY.str(); }},
      {48, 13, [] { return or_not_available(NAM.W_PHONE.view(), 13); }},
  };
  // The search runs once typing pauses, and the bar goes to the first company not lower than the
  // text: with Baker and Mills on file, "C" lands on Mills.
  s.locator =
      ListLocator{3, 24, 25, screen::Picture::text(25), kLocatorColour, [](std::string_view text) {
                    NAM.COMPANY = text;
                  }};
  s.keys = {{key::kF6, reports::CO_RPT}};
  s.screen = screen::full_screen(kListScreenColour, "CO_TAB", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
