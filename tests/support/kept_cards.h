#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/stored_card.h"
#include "support/person.h"

// People who came from contact files as the import keeps them: the record and the card
// store's entry (the card as it came, where each property went, the memo lines it wrote).
namespace kithly::exchange {

struct KeptPerson {
  book::NamesBuffer person;
  StoredCard card;
};

// The person of `fields` with the memo lines of `memo`, who came with the card `text` and
// its properties owned as `owners` says (a FieldGroup letter for each).
KeptPerson kept_person(const std::string& text, const testing::Person& fields,
                       std::string_view owners, std::vector<StoredMemoLine> memo, std::string uid);

// A phone's export of version 2.1: quoted-printable names and note, an embedded photo,
// properties only that phone knows. UID kithly-1.
KeptPerson android_phone_card();
// A phone's export of version 3.0: no first name, labelled phones in groups, two addresses,
// a note longer than a memo line, a photo and properties only that phone knows. UID
// kithly-2.
KeptPerson iphone_card();
// A card of KITHLY's own export, version 4.0, with its UID kithly-7.
KeptPerson kithly_card();

// The card as it came: the text each of the above was made of.
std::string android_phone_card_text();
std::string iphone_card_text();
std::string kithly_card_text();

// The person and the entry that importing the one card `text` keeps, as the vCard import
// makes them; the UID is the card's own, else `uid`.
KeptPerson as_imported(const std::string& text, const std::string& uid);

}  // namespace kithly::exchange
