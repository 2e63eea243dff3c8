#include "book/globals.h"
#include "browse/browse_list.h"
#include "browse/list_columns.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "screen/screen.h"

namespace kithly::browse {

using book::NAM;

void PHONE_TAB() {
  Elements e;
  add_frame(e, 1, 5, 24, 76, kFrameColour, {5, 7});
  e.push_back(screen::text(1, 34, "  Phone List ", kTitleColour));
  e.push_back(screen::text(4, 12, "Type last name:", kFrameColour));
  e.push_back(screen::text(6, 13, "Name ", kFrameColour));
  e.push_back(screen::text(6, 45, " Home", kFrameColour));
  e.push_back(screen::text(6, 63, "Work", kFrameColour));
  e.push_back(screen::text(24, 39, "<F1> HELP", kKeyHelpColour));

  ListSettings s = people_list(book::NAM_BY_LNAME);
  // Columns 7 to 74 lie inside the frame's sides at 5 and 76; the work phone, 13 wide from 61,
  // ends at 73.
  s.rows = {.top = 9, .col = 7, .width = 68, .page_size = 15};
  // The name cell tests LNAME but prints FULL_NAME, so a record without a last name shows
  // kNoneAvailable whatever its full name holds.
  s.columns = {
      {8, 34, [] { return NAM.LNAME.blank() ? std::string(kNoneAvailable) : NAM.FULL_NAME.str(); }},
      {45, 13, [] { return or_not_available(NAM.H_PHONE.view(), 13); }},
      {61, 13, [] { return or_not_available(NAM.W_PHONE.view(), 13); }},
  };
  s.locator =
      ListLocator{4, 28, 20, screen::Picture::text(20), kLocatorColour, [](std::string_view text) {
                    // Both names are set, as NAM still holds those of the last record read.
                    NAM.LNAME = text;
                    NAM.FNAME = "";
                  }};
  s.screen = screen::full_screen(kListScreenColour, "PHONE_TA", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
