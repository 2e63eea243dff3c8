#pragma once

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

}  // namespace kithly::book
