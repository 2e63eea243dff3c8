#include "exchange/birthdays_ahead.h"

#include <algorithm>
#include <cstdio>

#include "base/code_page_437.h"
#include "book/month_names.h"

namespace kithly::exchange {

namespace {

constexpr int kUnknownYear = 1900;

base::Date birthday_in(int year, const base::Date& birth) {
  int day = birth.day;
  if (birth.month == 2 && day == 29 && !base::is_leap(year)) day = 28;
  return {year, birth.month, day};
}

std::int64_t day_count(const base::Date& date) {
  return base::proleptic_day_number(date.year, date.month, date.day);
}

}  // namespace

std::optional<BirthdayAhead> birthday_ahead(const book::NamesBuffer& person, base::Date today,
                                            int days) {
  base::Date birth = base::from_day_number(person.BDAY);
  if (birth.year == 0) return std::nullopt;
  base::Date next = birthday_in(today.year, birth);
  // With today 30 December 2024 and a birth on 3 January 1970, this year's birthday is past, so it
  // is 3 January 2025: 4 days to go, age 55. The day is worked out afresh for the new year because
  // 29 February may move. A birthday today is not past and gives 0.
  if (day_count(next) < day_count(today)) next = birthday_in(today.year + 1, birth);
  auto to_go = static_cast<int>(day_count(next) - day_count(today));
  if (to_go > days) return std::nullopt;
  BirthdayAhead ahead;
  ahead.name = base::cp437_to_utf8(person.FULL_NAME.clip());
  ahead.date = next;
  ahead.days_to_go = to_go;
  // The age is also left out when the birthday found is not in a year after the birth, where the
  // difference would be 0 or negative.
  if (birth.year != kUnknownYear && next.year > birth.year) ahead.age = next.year - birth.year;
  return ahead;
}

void sort_by_days_to_go(std::vector<BirthdayAhead>& birthdays) {
  std::stable_sort(
      birthdays.begin(), birthdays.end(),
      [](const BirthdayAhead& a, const BirthdayAhead& b) { return a.days_to_go < b.days_to_go; });
}

std::string birthday_line(const BirthdayAhead& birthday) {
  static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const std::int64_t sunday = base::proleptic_day_number(2023, 1, 1);  // a Sunday
  // The remainder of a negative number is negative in C++, so 7 is added to keep the index in 0 to
  // 6: 31 December 2022 is -1, which becomes 6, "Sat".
  std::int64_t weekday = ((day_count(birthday.date) - sunday) % 7 + 7) % 7;
  std::string month(book::month_name(birthday.date.month).substr(0, 3));
  char date[32];
  std::snprintf(date, sizeof date, "%s %s %2d", kWeekdays[weekday], month.c_str(),
                birthday.date.day);
  std::string to_go = birthday.days_to_go == 0 ? "today"
                      : birthday.days_to_go == 1
                          ? "tomorrow"
                          : "in " + std::to_string(birthday.days_to_go) + " days";
  char line[160];
  // The text column is 11 wide, enough for "in 366 days". The string made by to_string lives until
  // this call is over, so its c_str() is still valid here.
  std::snprintf(line, sizeof line, "%s  %-11s  %s  turns %s", date, to_go.c_str(),
                birthday.name.c_str(), birthday.age ? std::to_string(*birthday.age).c_str() : "?");
  return line;
}

}  // namespace kithly::exchange
