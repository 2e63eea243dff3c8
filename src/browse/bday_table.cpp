#include "book/globals.h"
#include "browse/birthday_columns.h"
#include "browse/browse_list.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "platform/key_codes.h"
#include "reports/reports.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

using book::NAM;

// The month typed into the locator: a number, else 0.
std::int16_t month_of_text(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // Blank text gives 0, which sorts ahead of month 1.
  if (first == std::string_view::npos) return 0;
  std::string_view digits = text.substr(first);
  // One character that is not a digit makes the whole text 0, so "1x" does not count as month 1.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int n = 0;
  // "12" goes 1, then 1 * 10 + 2 = 12. The locator holds two characters, so the result is at most
  // 99 and fits the 16 bits.
  for (char c : digits) n = n * 10 + (c - '0');
  return static_cast<std::int16_t>(n);
}

}  // namespace

void BDAY_TABLE() {
  // The age column and before_wait hold this local by reference; that works because run() returns
  // only when the list has ended.
  std::int32_t today = screen::today();
  const screen::Colour help = kKeyHelpColour;
  Elements e;
  add_frame(e, 1, 13, 23, 71, kFrameColour);
  add_rainbow(e, 1, 38, "Birthdays");
  for (auto [row, col, label] : {std::tuple{2, 16, "Go to"},
                                 {3, 16, "month #:"},
                                 {3, 32, "Today: "},
                                 {4, 63, "Age"},
                                 {5, 16, "mo."},
                                 {5, 21, "day"},
                                 {5, 29, "Who's"},
                                 {5, 35, "Birthday?"},
                                 {5, 63, "Today"},
                                 {23, 21, "To Print "},
                                 {24, 17, "All"},
                                 {24, 21, "Birthdays"},
                                 {24, 52, "Bdays"},
                                 {24, 58, "near today"}})
    e.push_back(screen::text(row, col, label, kFrameColour));
  e.push_back(screen::display(3, 39, screen::Picture::date(), today, kFrameColour));
  e.push_back(screen::text(23, 16, "<F6>", help));
  e.push_back(screen::text(23, 35, " <F1> HELP ", help));
  e.push_back(screen::text(23, 51, "<F7> For List of ", help));

  ListSettings s = people_list(book::NAM_BY_MONTH);
  // Sixteen rows from row 7 end at row 22, just above the frame's bottom line at 23.
  s.rows = {.top = 7, .col = 15, .width = 55, .page_size = 16};
  s.columns = {
      {16, 2, [] { return two_places(NAM.MONTH); }},
      {21, 2, [] { return two_places(NAM.DAY); }},
      {26, 34, [] { return NAM.FULL_NAME.str(); }},
      {63, 6, [&today] { return age_today(today); }},
  };
  s.locator =
      ListLocator{3, 25, 2, screen::Picture::number(2), kLocatorColour, [](std::string_view text) {
                    NAM.MONTH = month_of_text(text);
                    // The search takes the first key not lower than the buffer, so a day left from
                    // the last record read would pass over earlier birthdays in that month.
                    NAM.DAY = 0;
                  }};
  s.keys = {{key::kF6, reports::ALL_BDAY_RPT}, {key::kF7, TWOWEEK_TAB}};
  // Rows keep the age text made when they were read; a new date reaches them once they are read
  // again.
  s.before_wait = [&today] {
    today = screen::today();
    screen::display();
  };
  s.screen = screen::full_screen(kListScreenColour, "BDAY_TAB", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
