#include "base/dates.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "browse/birthday_columns.h"
#include "browse/browse_list.h"
#include "browse/list_screen.h"
#include "browse/lists.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

using book::NAM;

constexpr int kDecember = 12;

int next_month(int month) {
  return month % 12 + 1;
}

// Days from today to the birthday ahead in this month or the next (in December, January's
// are next year's); "Past" when this month's has gone by. A day past the end of its month
// counts on into the next.
std::string days_to_go(std::int32_t today) {
  base::Date t = base::from_day_number(today);
  int year = NAM.MONTH < t.month ? t.year + 1 : t.year;
  std::int64_t days = base::proleptic_day_number(year, NAM.MONTH, NAM.DAY) -
                      base::proleptic_day_number(t.year, t.month, t.day);
  return days < 0 ? "Past" : std::to_string(days);
}

// Birthdays in the list's first month and the next. In key order the months before come
// first and the later ones last, so a read past them ends the list; in December the list
// runs from December over the end of the year into January, and any other month ends it.
Admit this_month_and_next(int first, Direction d) {
  int month = NAM.MONTH;
  if (month == first || month == next_month(first)) return Admit::take;
  if (first == kDecember) return Admit::end;
  bool before = month < first;
  return before == (d == Direction::forward) ? Admit::skip : Admit::end;
}

// December's list starts at December and ends after January.
void wrap_the_year(ListSettings& s) {
  s.after_wrap = [] { return NAM.MONTH < kDecember; };
  s.position_first = [] {
    NAM.MONTH = kDecember;
    book::NAMES().set_at(book::NAM_BY_MONTH);
  };
  // Past January's last: before the first birthday after January, when there is one. The
  // buffer keeps the key value, which lies after the wrap.
  s.position_last = [] {
    store::KeyedFile& names = book::NAMES();
    const int after_january = next_month(next_month(kDecember));
    NAM.MONTH = after_january;
    NAM.DAY = 0;
    names.set_at(book::NAM_BY_MONTH);
    if (names.eof()) return;
    names.next();
    names.skip_back();
    NAM.MONTH = after_january;
  };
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
  // The months are those of the day the list opened, for as long as it runs.
  const int first = base::month_of(today);
  s.admit = [first](Direction d) { return this_month_and_next(first, d); };
  if (first == kDecember) wrap_the_year(s);
  s.before_wait = [&today] {
    today = screen::today();
    screen::display();
  };
  s.screen = screen::full_screen(kListScreenColour, "TWOWEEK_", std::move(e));
  BrowseList(std::move(s)).run();
}

}  // namespace kithly::browse
