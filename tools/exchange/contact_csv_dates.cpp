#include "exchange/contact_csv_dates.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "base/dates.h"

namespace kithly::exchange {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A number of `min_digits` to `max_digits` digits and nothing else.
std::optional<int> number(std::string_view text, std::size_t min_digits, std::size_t max_digits) {
  if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+')
    return std::nullopt;
  return value;
}

// Year 0 for a date without a year, which may be 29 February.
std::optional<std::string> date_text(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 ||
      day > base::days_in_month(year == 0 ? 2000 : year, month))
    return std::nullopt;
  char text[40];
  if (year == 0)
    std::snprintf(text, sizeof text, "--%02d%02d", month, day);
  else
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

}  // namespace

std::optional<std::string> vcard_date(std::string_view text) {
  text = trimmed(text);
  const bool yearless = text.starts_with("--");
  if (yearless) text.remove_prefix(2);
  if (std::vector<std::string_view> parts = split(text, '/'); parts.size() == 3 && !yearless) {
    std::optional<int> first = number(parts[0], 1, 2), second = number(parts[1], 1, 2),
                       year = number(parts[2], 4, 4);
    if (!first || !second || !year) return std::nullopt;
    if (*first > 12) return date_text(*year, *second, *first);
    return date_text(*year, *first, *second);
  }
  std::string digits;
  std::size_t dashes = 0;
  for (char c : text) {
    if (c == '-')
      ++dashes;
    else
      digits += c;
  }
  if (yearless && digits.size() == 4 && (dashes == 0 || (dashes == 1 && text[2] == '-'))) {
    std::optional<int> month = number(digits.substr(0, 2), 2, 2),
                       day = number(digits.substr(2), 2, 2);
    if (!month || !day) return std::nullopt;
    return date_text(0, *month, *day);
  }
  if (!yearless && digits.size() == 8 &&
      (dashes == 0 || (dashes == 2 && text[4] == '-' && text[7] == '-'))) {
    std::optional<int> year = number(digits.substr(0, 4), 4, 4),
                       month = number(digits.substr(4, 2), 2, 2),
                       day = number(digits.substr(6), 2, 2);
    if (!year || !month || !day) return std::nullopt;
    return date_text(*year, *month, *day);
  }
  return std::nullopt;
}

std::optional<std::string> vcard_date(std::string_view year, std::string_view month,
                                      std::string_view day) {
  year = trimmed(year);
  std::optional<int> y = year.empty() ? std::optional<int>(0) : number(year, 4, 4);
  std::optional<int> m = number(trimmed(month), 1, 2), d = number(trimmed(day), 1, 2);
  if (!y || !m || !d) return std::nullopt;
  return date_text(*y, *m, *d);
}

}  // namespace kithly::exchange
