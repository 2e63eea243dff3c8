/*
 * Turns both day numbers into calendar dates, moves a future birth back a century if it must, and
 * picks the largest unit that suits the age: days, then months, then years.
 */
#include "book/age_text.h"

#include "base/dates.h"

namespace kithly::book {

namespace {

std::int64_t serial(const base::Date& d) {
  return base::proleptic_day_number(d.year, d.month, d.day);
}

std::string cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

}  // namespace

std::string age_text(std::int32_t birth, std::int32_t today, std::size_t width) {
  const std::string stars(width, '*');
  base::Date b = base::from_day_number(birth);
  base::Date t = base::from_day_number(today);
  if (b.year == 0 || t.year == 0) return stars;
  if (serial(b) > serial(t)) {
    b.year -= 100;
    // 29 February 2000 moved to 1900 is no date, so it gives asterisks.
    if (b.day > base::days_in_month(b.year, b.month) || serial(b) > serial(t)) return stars;
  }

  std::int64_t days = serial(t) - serial(b);
  if (days <= 60) return cut(std::to_string(days) + " DAYS", width);

  // A month counts once its day is reached: 15 March 2020 to 10 May 2021 is 12 + 2 - 1 = 13.
  int months = 12 * (t.year - b.year) + (t.month - b.month) - (t.day < b.day ? 1 : 0);
  if (months <= 24) return cut(std::to_string(months) + " MOS", width);

  bool before_birthday = t.month < b.month || (t.month == b.month && t.day < b.day);
  int years = t.year - b.year - (before_birthday ? 1 : 0);
  return cut(std::to_string(years) + " YRS", width);
}

}  // namespace kithly::book
