#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "exchange/birthdays_ahead.h"
#include "exit_codes.h"
#include "output_written.h"
#include "people_reading.h"
#include "platform/system_clock.h"

namespace kithly::tool {

int birthdays(const std::string& directory, int days) {
  platform::SystemClock clock;
  platform::CivilDate today = clock.today();
  std::vector<exchange::BirthdayAhead> ahead;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            if (auto birthday =
                    exchange::birthday_ahead(person, {today.year, today.month, today.day}, days))
              ahead.push_back(*birthday);
          },
          exit_code))
    return exit_code;
  exchange::sort_by_days_to_go(ahead);
  for (const exchange::BirthdayAhead& birthday : ahead)
    std::cout << exchange::birthday_line(birthday) << "\n";
  return written(exit_code);
}

}  // namespace kithly::tool
