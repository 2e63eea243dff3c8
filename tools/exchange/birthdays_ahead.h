#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "book/records.h"

// The birthdays coming up from a day on, across the new year.
namespace kithly::exchange {

struct BirthdayAhead {
  std::string name;        // UTF-8
  base::Date date;         // the day it falls on; 29 February on 28 February of other years
  int days_to_go = 0;      // 0 today
  std::optional<int> age;  // the age turned; none when the year of birth is unknown (1900)
};

// The person's next birthday from `today` on, when it is at most `days` days away.
std::optional<BirthdayAhead> birthday_ahead(const book::NamesBuffer& person, base::Date today,
                                            int days);

// Sorted by the days to go; people of the same day keep their order.
void sort_by_days_to_go(std::vector<BirthdayAhead>& birthdays);

// "Sat Feb 28  in 3 days  Anne B. Smith  turns 56"; "today", "tomorrow"; "turns ?" when the
// year is unknown.
std::string birthday_line(const BirthdayAhead& birthday);

}  // namespace kithly::exchange
