/*
 * Works out the computed fields of a person in place, one function for each group of sources.
 * derive_all_fields runs them together, and disagreeing_fields runs that on a copy to compare with
 * what is stored. The source fields themselves are not changed.
 */
#include "book/derived_fields.h"

#include <cstring>
#include <string>

#include "base/dates.h"
#include "book/month_names.h"

namespace kithly::book {

void derive_full_name(NamesRecord& person) {
  std::string full = person.FNAME.clip() + ' ';
  if (!person.MNAME.blank()) full += person.MNAME.str() + ". ";
  full += person.LNAME.clip();
  // At most 10 + 1 + 3 + 20 = 34 characters, exactly the width of FULL_NAME, so nothing is cut.
  person.FULL_NAME = full;
}

void derive_csz(NamesRecord& person) {
  person.CSZ = person.CITY.clip() + ' ' + person.STATE.str() + ' ' + person.ZIP.str();
}

void derive_birthday_fields(NamesRecord& person) {
  base::Date date = from_day_number(person.BDAY);
  person.MONTH = static_cast<std::int16_t>(date.month);
  person.DAY = static_cast<std::int16_t>(date.day);
  // Month 0 gives the name "0" here, while reset_birthday_month leaves the name blank.
  person.MO_NAME = month_name(person.MONTH);
}

void reset_birthday_month(NamesRecord& person) {
  person.MONTH = 0;
  person.MO_NAME = "";
}

void mark_category_accepted(NamesRecord& person) {
  person.PAUSE = "1";
}

// The names must match those in names_def(), or disagreeing_fields silently passes over the field.
const std::vector<DerivedField>& derived_fields() {
  static const std::vector<DerivedField> fields = {
      {"FULL_NAME", "FNAME, MNAME and LNAME"},
      {"CSZ", "CITY, STATE and ZIP"},
      {"MONTH", "BDAY"},
      {"MO_NAME", "BDAY"},
      {"DAY", "BDAY"},
      {"PAUSE", "CATEGORY"},
  };
  return fields;
}

void derive_all_fields(NamesRecord& person) {
  derive_full_name(person);
  derive_csz(person);
  derive_birthday_fields(person);
  // Cleared first, so that an old "1" does not outlive a category that is now blank.
  person.PAUSE = "";
  if (!person.CATEGORY.blank()) mark_category_accepted(person);
}

std::vector<DerivedField> disagreeing_fields(const NamesRecord& person) {
  // Working on a copy leaves the caller's record as it was. Bytes can be compared at the field
  // offsets because the struct is exactly the stored image.
  NamesRecord derived = person;
  derive_all_fields(derived);
  auto* stored = reinterpret_cast<const char*>(&person);
  auto* worked_out = reinterpret_cast<const char*>(&derived);
  std::vector<DerivedField> disagreeing;
  for (const store::FieldDef& def : names_def().fields)
    for (const DerivedField& field : derived_fields())
      if (def.name == field.name &&
          std::memcmp(stored + def.offset, worked_out + def.offset, def.width) != 0)
        disagreeing.push_back(field);
  return disagreeing;
}

}  // namespace kithly::book
