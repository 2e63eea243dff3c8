#include "browse/birthday_columns.h"

#include "app/screen/picture.h"
#include "data/age_text.h"
#include "data/buffers.h"
#include "data/dates.h"

namespace kithly::browse {

std::string two_places(std::int16_t number) {
  return screen::Picture::number(2).format(screen::Var(number));
}

std::string age_today(std::int32_t today) {
  if (data::year_of(data::NAM.BDAY) == 1900) return " ? ";
  return data::age_text(data::NAM.BDAY, today, 6);
}

}  // namespace kithly::browse
