#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/transliteration.h"

namespace kithly::exchange {

// The people of a vCard file in memory, read as the import reads a file.
struct VcardPeople {
  std::vector<book::NamesBuffer> people;  // in file order; empty when there are errors
  std::vector<std::string> errors;        // "card 2 (Anne Smith), line 14, NOTE: ..."
  std::vector<std::string> notices;       // what was left out, and every transliteration
};

// The errors of its lines first, then those of its cards.
VcardPeople read_vcard_people(std::string_view text, TextConversion& conversion);

}  // namespace kithly::exchange
