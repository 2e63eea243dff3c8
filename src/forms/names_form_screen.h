#pragma once

#include <string>

#include "screen/elements.h"

namespace kithly::forms {

// What the names form computes for its display fields before each field is entered.
struct NamesFormTexts {
  std::string full_name;  // the full name centred in its 34 characters
  std::string memo_hint;  // " F5 = Memo " once there is a category
  std::string memo_mark;  // "memo" while the person has memo text
  std::string age;        // the age text, blank without a birthday
};

// The names form over the NAMES buffer. Fields: 1 the entry stop; 2 last name, 3 first
// name, 4 middle initial, 5 birthday; 6 home phone, 7 phone 1, 8 its label, 9 work phone,
// 10 phone 2, 11 its label; 12 and 13 the address lines, 14 city, 15 state, 16 postal code;
// 17 company, 18 category; 19 the save stop and 20 the delete stop.
screen::ScreenDef names_form_screen(NamesFormTexts& texts);

}  // namespace kithly::forms
