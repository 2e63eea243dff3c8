#include "book/globals.h"
#include "book/program_files.h"
#include "browse/browse_list.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "forms/forms.h"
#include "screen/screen.h"

namespace kithly::browse {

using book::CAT;

void CATEGORY_TAB() {
  const screen::Colour window_colour = screen::on(screen::kYellow, screen::kGreen);
  Elements e;
  add_frame(e, 1, 1, 20, 21, window_colour);
  add_title(e, 2, 2, " Pick a Category ", screen::kGreen);
  e.push_back(screen::text(20, 7, "<F1> Help", kKeyHelpColour));

  ListSettings s;
  s.file = &book::CATEGORY();
  s.record = book::record_bytes(CAT);
  s.key = book::CAT_BY_CATEGORY;
  s.rows = {.top = 5, .col = 3, .width = 17, .page_size = 15};
  s.columns = {{4, 15, [] { return CAT.CATEGORY.str(); }}};
  s.form = forms::CATEGORY_FRM;
  // One row and one column more than the 20 by 21 frame, which leaves room for its shadow.
  s.screen =
      screen::window(21, 22, screen::Position{3, 31},
                     screen::attribute(screen::kYellow, screen::kGreen), "CATEGORY", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
