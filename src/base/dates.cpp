/*
 * Converts between calendar dates and day numbers by arithmetic on eras of 400 years, each 146097
 * days long. Two inner functions count from year 0, and kEpoch shifts their count to the stored
 * one. The range is checked before the conversion, except in proleptic_day_number, which carries
 * on past both ends.
 */
#include "base/dates.h"

namespace kithly::base {

namespace {

// Days from 1 January of year 0 of the proleptic Gregorian calendar, with the year
// starting in March so that the leap day comes last.
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are lowered first: year -1 gives era -1 and
  // year_of_era 399.
  std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  std::int64_t year_of_era = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April (m
  // = 1), 61 for May (m = 2).
  std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era;
}

Date civil_from_days(std::int64_t days) {
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t day_of_era = days - era * 146097;
  // Leap days are taken out before the division by 365: the last day of an era, 146096, becomes
  // 145999 and so year 399, where plain division would give 400.
  std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  std::int64_t mp = (5 * day_of_year + 2) / 153;
  int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

const std::int64_t kEpoch = days_from_civil(1801, 1, 1) - kFirstDayNumber;

}  // namespace

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

bool is_valid_date(int year, int month, int day) {
  // A month outside 1 to 12 has 0 days, so no day passes the test.
  return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= days_in_month(year, month);
}

std::int64_t proleptic_day_number(int year, int month, int day) {
  return days_from_civil(year, month, day) - kEpoch;
}

std::int32_t to_day_number(int year, int month, int day) {
  if (!is_valid_date(year, month, day)) return 0;
  return static_cast<std::int32_t>(proleptic_day_number(year, month, day));
}

std::int32_t last_day_number() {
  static const std::int32_t last = to_day_number(kLastYear, 12, 31);
  return last;
}

Date from_day_number(std::int32_t day) {
  if (day < kFirstDayNumber || day > last_day_number()) return {};
  return civil_from_days(day + kEpoch);
}

int year_of(std::int32_t day) {
  return from_day_number(day).year;
}
int month_of(std::int32_t day) {
  return from_day_number(day).month;
}

}  // namespace kithly::base
