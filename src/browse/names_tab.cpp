#include "book/globals.h"
#include "browse/browse_list.h"
#include "browse/list_columns.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "screen/screen.h"

namespace kithly::browse {

using book::NAM;

void NAMES_TAB() {
  Elements e;
  add_frame(e, 3, 21, 24, 62, kFrameColour);
  add_title(e, 3, 39, " Names ", screen::kMagenta);
  e.push_back(screen::text(5, 25, "Type last", kFrameColour));
  e.push_back(screen::text(6, 25, "name:", kFrameColour));
  e.push_back(screen::text(24, 37, " <F1> HELP ", kKeyHelpColour));

  ListSettings s = people_list(book::NAM_BY_LNAME);
  // Rows 9 to 23 stay above the frame's bottom at 24, and columns 24 to 59 inside its sides at 21
  // and 62.
  s.rows = {.top = 9, .col = 24, .width = 36, .page_size = 15};
  s.columns = {{25, 34, full_name_centred}};
  s.locator =
      ListLocator{6, 31, 20, screen::Picture::text(20), kLocatorColour, [](std::string_view text) {
                    NAM.LNAME = text;
                    // Blanked so that the first name of the last record read takes no part in the
                    // search.
                    NAM.FNAME = "";
                  }};
  s.screen = screen::full_screen(kListScreenColour, "NAMES_TA", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
