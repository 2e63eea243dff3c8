#pragma once

#include <cstdint>

// Dates as the records store them: a LONG day number on which 1 January 1801 is day 4 and
// each later day one more, valid up to 31 December 2099; 0 means no date.
namespace kithly::base {

struct Date {
  int year = 0, month = 0, day = 0;
  bool operator==(const Date&) const = default;
};

inline constexpr std::int32_t kFirstDayNumber = 4;  // 1 January 1801
inline constexpr int kFirstYear = 1801;
inline constexpr int kLastYear = 2099;

bool is_leap(int year);
// 0 for a month outside 1..12.
int days_in_month(int year, int month);
// A real calendar date from 1 January 1801 to 31 December 2099.
bool is_valid_date(int year, int month, int day);

// 0 when the date is not valid.
std::int32_t to_day_number(int year, int month, int day);
// {0, 0, 0} for 0 or any number outside the valid range.
Date from_day_number(std::int32_t day);
int year_of(std::int32_t day);
int month_of(std::int32_t day);
// Last valid day number (31 December 2099).
std::int32_t last_day_number();

// The same count carried on before 1801 and after 2099 for date arithmetic; any year,
// month 1..12, day 1..31 (no validity check).
std::int64_t proleptic_day_number(int year, int month, int day);

}  // namespace kithly::base
