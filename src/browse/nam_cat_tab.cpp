#include "book/action.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "browse/browse_list.h"
#include "browse/list_columns.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "platform/key_codes.h"
#include "reports/reports.h"
#include "screen/screen.h"

namespace kithly::browse {

using book::NAM;

void NAM_CAT_TAB() {
  base::Text<15> SAVED_CATEGORY = NAM.CATEGORY;
  const screen::Colour help = kKeyHelpColour;
  Elements e;
  add_frame(e, 2, 11, 23, 70, kFrameColour);
  e.push_back(screen::text(2, 28, " Category: ", kTitleColour));
  e.push_back(screen::display(2, 39, screen::Picture::text(15), NAM.CATEGORY,
                              screen::on(screen::kRed, screen::kLightGrey)));
  for (auto [row, col, label] : {std::tuple{3, 13, "Type"},
                                 {3, 18, "last"},
                                 {4, 13, "name:"},
                                 {6, 22, "Name"},
                                 {6, 55, "City"},
                                 {23, 15, "Prn."},
                                 {23, 20, "Phone"},
                                 {23, 48, "Prn."},
                                 {23, 53, "Addresses"}})
    e.push_back(screen::text(row, col, label, kFrameColour));
  e.push_back(screen::text(23, 26, "<F6>", help));
  e.push_back(screen::text(23, 33, " <F1> HELP ", help));
  e.push_back(screen::text(23, 63, "<F7> ", help));

  ListSettings s = people_list(book::NAM_BY_CATEGORY);
  // Fifteen lines from row 8 end at row 22, just above the frame's bottom at 23; 56 columns from
  // 13 end at 68, inside its right edge at 70.
  s.rows = {.top = 8, .col = 13, .width = 56, .page_size = 15};
  s.columns = {
      {14, 34, full_name_centred},
      {53, 15,
       [] {
         return NAM.CITY.blank() ? screen::centre("N/A", 15) : screen::centre(NAM.CITY.view(), 15);
       }},
  };
  s.locator =
      ListLocator{4, 19, 20, screen::Picture::text(20), kLocatorColour, [&](std::string_view text) {
                    // The search needs the list's category as well as the typed name. The first
                    // name is blanked so that one left by the last record read takes no part.
                    NAM.CATEGORY = SAVED_CATEGORY;
                    NAM.LNAME = text;
                    NAM.FNAME = "";
                  }};
  s.keys = {{key::kF6, reports::PHONE_CAT}, {key::kF7, reports::ADD_CAT_RPT}};
  // The range: the people filed under the category exactly as stored, letter case and all
  // (the key itself ignores case).
  s.admit = [&](Direction) {
    // The record just read has replaced NAM.CATEGORY, so the saved value goes back before the list
    // ends. The direction is ignored: a different category closes the range at either end.
    if (NAM.CATEGORY == SAVED_CATEGORY) return Admit::take;
    NAM.CATEGORY = SAVED_CATEGORY;
    return Admit::end;
  };
  s.position_first = [&] {
    NAM.CATEGORY = SAVED_CATEGORY;
    book::NAMES().set_at(book::NAM_BY_CATEGORY, 0);
  };
  // Past the category's last person: after the first entry beyond it, when there is one.
  s.position_last = [&] {
    store::KeyedFile& names = book::NAMES();
    NAM.CATEGORY = SAVED_CATEGORY;
    names.set_at(book::NAM_BY_CATEGORY, static_cast<std::uint32_t>(base::kHighestLong));
    // At the end of the file no entry lies beyond the category, so there is nothing to step over.
    if (names.eof()) return;
    names.next();
    names.skip_back();
  };
  s.preset_insert = [&] { NAM.CATEGORY = SAVED_CATEGORY; };
  s.before_wait = [&] {
    // The heading on row 2 shows NAM.CATEGORY itself, so it must hold the list's category before
    // the redraw.
    NAM.CATEGORY = SAVED_CATEGORY;
    screen::display();
  };
  s.pick = [&] {
    book::CAT.CATEGORY = NAM.CATEGORY;
    book::CATEGORY().get_by_key(book::CAT_BY_CATEGORY);
    if (book::CATEGORY().error_code() != 0) book::CATEGORY().get(0);
    // Anything but kDone means that no category was picked; NAM and SAVED_CATEGORY are still as
    // they were.
    if (book::call_keeping_action(CATEGORY_TAB, book::kPick) != book::kDone) return false;
    NAM.CATEGORY = book::CAT.CATEGORY;
    book::CUR_CATEGORY = NAM.CATEGORY;
    // Without this the other hooks would put the former category back and the list would stay on
    // it.
    SAVED_CATEGORY = NAM.CATEGORY;
    screen::display();
    return true;
  };
  s.screen = screen::full_screen(kListScreenColour, "NAM_CAT", std::move(e));
  // The hooks refer to SAVED_CATEGORY by reference, so the list must finish running before this
  // function returns.
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
