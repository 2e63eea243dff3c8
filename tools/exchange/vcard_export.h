#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "book/records.h"

// A person as a vCard: the record's fields and the labelled memo lines as properties, the
// rest of the memo as NOTE (the table of the README); for a person who came from a contact
// file, the card they came with, with the fields changed in KITHLY since laid over it.
namespace kithly::exchange {

enum class VcardVersion { v3_0, v4_0 };

struct StoredCard;

// One card, its lines ending in CRLF, not folded: the 75-byte fold is only advised, and
// abook reads a folded line as cut at its first break. `uid` is the person's identity in
// the card store, the same across edits.
//
// Without a stored card (or with one of no properties, a person made in KITHLY) the card
// is made of the fields, in `version`. With one, it is the stored card in its own version
// (3.0 or 4.0, whatever `version` says): its properties in order, the UID as `uid`, and
// each part of the record that was changed since the import, or that none of the card's
// properties filled, written anew in the place of its first property (else at the end).
// A property that went to the memo whole is given back while each of its memo lines is
// still there; the memo lines that no property gives back are written as for a person
// without a card. `stored` is as parse_stored_card() gives it.
std::string vcard_of(const book::NamesBuffer& person, VcardVersion version, std::string_view uid,
                     const StoredCard* stored);

// What the card store keeps of a person: their UID, and the payload of the card they came
// with (stored_card.h), if any.
struct KeptCard {
  std::string uid;
  std::optional<std::string> payload;
};

struct ExportedCard {
  std::string text;
  // "record 4 (Anne Smith): ..." when the payload cannot be read: the card is then made of
  // the fields alone.
  std::string problem;
};

// The card of the person of NAMES record `record`.
ExportedCard exported_card(const book::NamesBuffer& person, std::uint32_t record,
                           VcardVersion version, const KeptCard& kept);

}  // namespace kithly::exchange
