#pragma once

#include <string_view>
#include <vector>

#include "book/records.h"

// The fields of a person that the names form computes from others as they are completed.
namespace kithly::book {

// Middle initial completed: "Anne B. Smith", or "Anne Smith" with a blank initial.
void derive_full_name(NamesRecord& person);
// Postal code completed: city, blank, state as it stands, blank, the whole postal code.
void derive_csz(NamesRecord& person);
// Birthday completed: MONTH and DAY of BDAY (0 without a birthday) and MO_NAME.
void derive_birthday_fields(NamesRecord& person);
// Last name completed: MONTH 0 and MO_NAME blank until the birthday is completed again.
void reset_birthday_month(NamesRecord& person);
// Category accepted.
void mark_category_accepted(NamesRecord& person);

// A field that the names form works out from others, and those others.
struct DerivedField {
  std::string_view name;     // "MO_NAME"
  std::string_view sources;  // "BDAY"
};
// FULL_NAME, CSZ, MONTH, DAY, MO_NAME and PAUSE, in record order.
const std::vector<DerivedField>& derived_fields();
// Every derived field as a save through the names form leaves it; PAUSE is "1" when there
// is a category (the form accepts only a category on file) and blank when there is none.
void derive_all_fields(NamesRecord& person);
// The derived fields whose stored value is not the one their sources give.
std::vector<DerivedField> disagreeing_fields(const NamesRecord& person);

}  // namespace kithly::book
