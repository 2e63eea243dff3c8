#include "book/derived_fields.h"

#include <string>

#include "base/dates.h"
#include "book/month_names.h"

namespace kithly::book {

void derive_full_name(NamesRecord& person) {
  std::string full = person.FNAME.clip() + ' ';
  if (!person.MNAME.blank()) full += person.MNAME.str() + ". ";
  full += person.LNAME.clip();
  person.FULL_NAME = full;
}

void derive_csz(NamesRecord& person) {
  person.CSZ = person.CITY.clip() + ' ' + person.STATE.str() + ' ' + person.ZIP.str();
}

void derive_birthday_fields(NamesRecord& person) {
  base::Date date = from_day_number(person.BDAY);
  person.MONTH = static_cast<std::int16_t>(date.month);
  person.DAY = static_cast<std::int16_t>(date.day);
  person.MO_NAME = month_name(person.MONTH);
}

void reset_birthday_month(NamesRecord& person) {
  person.MONTH = 0;
  person.MO_NAME = "";
}

void mark_category_accepted(NamesRecord& person) {
  person.PAUSE = "1";
}

}  // namespace kithly::book
