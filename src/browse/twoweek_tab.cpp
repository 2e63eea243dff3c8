#include "base/dates.h"
#include "book/globals.h"
#include "browse/birthday_columns.h"
#include "browse/browse_list.h"
#include "browse/list_screen.h"
#include "forms/procedures.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

using book::NAM;

// Days from today to this year's birthday, "Past" when it has gone by; a day past the end
// of its month counts on into the next.
std::string days_to_go(std::int32_t today) {
  base::Date t = base::from_day_number(today);
  std::int64_t days = base::proleptic_day_number(t.year, NAM.MONTH, NAM.DAY) -
                      base::proleptic_day_number(t.year, t.month, t.day);
  return days < 0 ? "Past" : std::to_string(days);
}

// Birthdays in this month and the next; in December, December's alone. In key order the
// months before come first and the later ones last, so a read past them ends the list.
Admit this_month_and_next(std::int32_t today, Direction d) {
  int first = base::month_of(today);
  int month = NAM.MONTH;
  if (month == first || month == first + 1) return Admit::take;
  bool before = month < first;
  return before == (d == Direction::forward) ? Admit::skip : Admit::end;
}

}  // namespace

void TWOWEEK_TAB() {
  std::int32_t today = screen::today();
  Elements e;
  add_frame(e, 1, 9, 24, 74, kFrameColour);
  add_rainbow(e, 1, 31, "Birthdays");
  e.push_back(screen::text(1, 41, "near today ", kTitleColour));
  for (auto [row, col, label] : {std::tuple{3, 11, "Days"},
                                 {4, 11, "from"},
                                 {5, 11, "today"},
                                 {3, 33, "Today:"},
                                 {4, 66, "Age"},
                                 {5, 20, "mo."},
                                 {5, 24, "day"},
                                 {5, 33, "Who's"},
                                 {5, 39, "Birthday?"},
                                 {5, 66, "Today"}})
    e.push_back(screen::text(row, col, label, kFrameColour));
  e.push_back(screen::display(3, 40, screen::Picture::date(), today, kFrameColour));
  e.push_back(screen::text(24, 34, " <F1> HELP ", kKeyHelpColour));

  ListSettings s = people_list(book::NAM_BY_MONTH);
  s.rows = {.top = 7, .col = 11, .width = 62, .page_size = 17};
  s.columns = {
      {12, 4, [&today] { return days_to_go(today); }},
      {19, 2, [] { return two_places(NAM.MONTH); }},
      {24, 2, [] { return two_places(NAM.DAY); }},
      {29, 34, [] { return NAM.FULL_NAME.str(); }},
      {66, 6, [&today] { return age_today(today); }},
  };
  s.admit = [&today](Direction d) { return this_month_and_next(today, d); };
  s.before_wait = [&today] {
    today = screen::today();
    screen::display();
  };
  s.screen = screen::full_screen(kListScreenColour, "TWOWEEK_", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
