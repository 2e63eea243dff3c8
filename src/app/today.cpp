/*
 * Reads and sets the date on the platform's clock, converting between calendar dates and day
 * numbers.
 */
#include "app/today.h"

#include "app/screen/layer.h"
#include "data/dates.h"

namespace kithly::app {

std::int32_t today() {
  platform::CivilDate d = screen::layer().platform().clock.today();
  return data::to_day_number(d.year, d.month, d.day);
}

void set_today(std::int32_t day) {
  data::Date d = data::from_day_number(day);
  // Year 0 marks a number that is no valid day; the clock then keeps its date.
  if (d.year == 0) return;
  screen::layer().platform().clock.set_today({d.year, d.month, d.day});
}

}  // namespace kithly::app
