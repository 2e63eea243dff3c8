#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_reader.h"

// The people of a vCard file, each as the names form would store them. What the record
// has no field for goes to labelled memo lines (memo_labels.h); the table of the README
// says where each property goes.
namespace kithly::exchange {

// What reading the people of a vCard file hands on as it goes.
struct VcardReading {
  std::function<void(const book::NamesBuffer&, std::size_t card)> person;  // one that fits
  std::function<void(const std::string&)> notice;  // what was left out, or transliterated
  // "line 9: ...": a line that cannot be read, or a card that cannot be taken as one
  std::function<void(const std::string&)> file_error;
  // "card 2 (Anne Smith), line 14, NOTE: ...": a card whose person does not fit
  std::function<void(const std::string&)> card_error;
};

// Reads the file once, a card at a time, handing on each person that fits, and every error
// and notice, in file order. The changes of `conversion` are handed on as notices, not kept.
// A failure to read the text to its end is left to the caller (TextSource::failure).
void read_vcard_people(TextSource& text, TextConversion& conversion, const VcardReading& to);
// The same for one card, the `number`th of its file, however it was read.
void read_card_person(const Vcard& card, std::size_t number, TextConversion& conversion,
                      const VcardReading& to);

}  // namespace kithly::exchange
