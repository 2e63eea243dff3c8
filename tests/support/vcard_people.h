#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/stored_card.h"
#include "exchange/transliteration.h"

namespace kithly::exchange {

// The people of a vCard file in memory, read as the import reads a file.
struct VcardPeople {
  std::vector<book::NamesBuffer> people;  // in file order
  std::vector<StoredCard> cards;          // the card of each person
  std::vector<std::string> errors;        // "line 9: ...": the cards and lines left out
  std::string left_out;                   // their text, as it was in the file
  std::vector<std::string> notices;       // text changed or left out of a field or the memo
};

VcardPeople read_vcard_people(std::string_view text, TextConversion& conversion);

}  // namespace kithly::exchange
