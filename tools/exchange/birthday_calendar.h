#pragma once

#include <string>
#include <vector>

#include "book/records.h"

// The people's birthdays as an iCalendar file (RFC 5545): a yearly all-day event each.
namespace kithly::exchange {

struct CalendarBirthday {
  std::string name;  // UTF-8
  std::int32_t birthday = 0;
};

CalendarBirthday calendar_birthday(const book::NamesBuffer& person);

// The calendar of the birthdays that are dates; `stamp` is the time it is made, in UTC as
// YYYYMMDDTHHMMSSZ. An event whose year of birth is unknown (1900) says so by leaving the
// year out of its summary. A birthday on 29 February falls on the last day of February.
std::string birthday_calendar(const std::vector<CalendarBirthday>& birthdays,
                              const std::string& stamp);

}  // namespace kithly::exchange
