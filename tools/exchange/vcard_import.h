#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "book/records.h"
#include "exchange/stored_card.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_reader.h"

// The people of a vCard file, each as the names form would store them, with what the card
// store keeps of their card. A value longer than its field is cut at the field's width and
// goes whole to a labelled memo line (memo_labels.h), as does what the record has no field
// for, while the memo has room; the table of the README says where each property goes.
namespace kithly::exchange {

// What reading the people of a vCard file hands on as it goes.
struct VcardReading {
  // One for each card read: the person, and the card as the store keeps it, whose `uid` is
  // the card's own UID, empty when it has none.
  std::function<void(const book::NamesBuffer&, const StoredCard&, std::size_t card)> person;
  // "card 2 (Anne Smith), line 14, N: ...": text changed or left out of a field or the memo
  std::function<void(const std::string&)> notice;
  // A card or a line that cannot be read, left out (VcardReader).
  std::function<void(const VcardFileError&)> left_out;
  // The text of what is left out as it was in the file, a piece at a time, before its error.
  std::function<void(std::string_view)> left_out_text;
};

// "line 15: not a property: no colon (the card of line 12 is left out)".
std::string left_out_message(const VcardFileError& error);

// Reads the file once, a card at a time, handing on each person, and each notice and card
// or line left out, in file order. The changes of `conversion` are handed on as notices, not
// kept. A failure to read the text to its end is left to the caller (TextSource::failure).
void read_vcard_people(TextSource& text, TextConversion& conversion, const VcardReading& to);
// The same for one card, the `number`th of its file, however it was read.
void read_card_person(const Vcard& card, std::size_t number, TextConversion& conversion,
                      const VcardReading& to);

}  // namespace kithly::exchange
