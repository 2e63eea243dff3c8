/*
 * Turns dates, times and numbers into text for report columns, with asterisks or blanks where a
 * value cannot be shown, and trims or centres text. Functions that return views of their argument
 * copy nothing, so the caller must keep that text alive.
 */
#include "print/report_format.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kithly::print {

std::string date_stamp(platform::CivilDate date) {
  char out[16];
  std::snprintf(out, sizeof out, "%2d/%02d/%02d", date.month % 100, date.day % 100,
                date.year % 100);
  return out;
}

std::string time_stamp(int hundredths_of_day) {
  // A minute is 6000 hundredths: 3270000 gives 545 minutes, hour 9 and minute 5, so " 9:05AM".
  int minutes = hundredths_of_day / 6000;
  int hour = minutes / 60 % 24;
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char out[16];
  std::snprintf(out, sizeof out, "%2d:%02d%s", hour12, minutes % 60, hour < 12 ? "AM" : "PM");
  return out;
}

std::string page_number(std::int16_t page) {
  if (page < 0 || page > 999) return "***";
  char out[8];
  std::snprintf(out, sizeof out, "%3d", page);
  return out;
}

std::string_view day_of_month(int day) {
  static const std::array<std::string, 100> kDays = [] {
    std::array<std::string, 100> days;
    for (int d = 0; d < 100; ++d) {
      char text[3];
      std::snprintf(text, sizeof text, "%2d", d);
      days[d] = text;
    }
    return days;
  }();
  if (day < 0 || day > 99) return "**";
  return kDays[day];
}

std::string_view phone_text(std::string_view stored) {
  // Zeros, blanks and punctuation alone do not count as a number.
  bool has_number =
      std::any_of(stored.begin(), stored.end(), [](char c) { return c >= '1' && c <= '9'; });
  return has_number ? stored.substr(0, 13) : "             ";
}

std::string_view without_leading_blanks(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view without_blanks(std::string_view text) {
  text = without_leading_blanks(text);
  // For blank text the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string centred_month(std::string_view name) {
  std::string out(9, ' ');
  // "May" gets (10 - 3) / 2 = 3 blanks before it and 3 after; a name longer than 9 is cut.
  std::size_t before = name.size() < 10 ? (10 - name.size()) / 2 : 0;
  out.replace(before, std::min(name.size(), 9 - before), name.substr(0, 9 - before));
  return out;
}

}  // namespace kithly::print
