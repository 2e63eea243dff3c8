/*
 * Formats numbers and ages for birthday rows; the age comes from the NAM buffer, so the wanted
 * record must be read first.
 */
#include "browse/birthday_columns.h"

#include "base/dates.h"
#include "book/age_text.h"
#include "book/globals.h"
#include "screen/picture.h"

namespace kithly::browse {

std::string two_places(std::int16_t number) {
  return screen::Picture::number(2).format(screen::Var(number));
}

std::string age_today(std::int32_t today) {
  if (base::year_of(book::NAM.BDAY) == 1900) return " ? ";
  return book::age_text(book::NAM.BDAY, today, 6);
}

}  // namespace kithly::browse
