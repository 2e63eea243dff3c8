#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/transliteration.h"

// The people of a vCard file, each as the names form would store them. What the record
// has no field for goes to labelled memo lines (memo_labels.h); the table of the README
// says where each property goes.
namespace kithly::exchange {

struct VcardPeople {
  std::vector<book::NamesBuffer> people;  // in file order; empty when there are errors
  std::vector<std::string> errors;        // "card 2 (Anne Smith), line 14, NOTE: ..."
  std::vector<std::string> notices;       // what was left out, and every transliteration
};

VcardPeople read_vcard_people(std::string_view text, TextConversion& conversion);

}  // namespace kithly::exchange
