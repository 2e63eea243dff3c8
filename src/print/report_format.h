#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

// How the reports print dates, times, page numbers, days and phones.
namespace kithly::print {

// " 1/05/90": month with its leading zero as a blank, day and year in two digits.
std::string date_stamp(platform::CivilDate date);
// " 9:05AM": 12-hour clock, the hour's leading zero as a blank; midnight is 12AM, noon 12PM.
std::string time_stamp(int hundredths_of_day);
// Right-aligned in 3; "***" when it does not fit.
std::string page_number(std::int16_t page);
// Right-aligned in 2; "**" when it does not fit.
std::string_view day_of_month(int day);
// A stored phone as its 13-character picture (a view of `stored`); blanks when no number
// was ever entered.
std::string_view phone_text(std::string_view stored);

// Text without its leading blanks / without leading and trailing blanks.
std::string_view without_leading_blanks(std::string_view text);
std::string_view without_blanks(std::string_view text);
// A month name centred in 9: (10 - length) / 2 blanks before it, the rest after.
std::string centred_month(std::string_view name);

}  // namespace kithly::print
