#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/vcard_reader.h"

// What the card store keeps of a person who came from a contact file: the card as it came,
// which part of the record each of its properties filled, the memo lines the import wrote,
// and a checksum of each part of the record as the import stored it. An export can then
// give back every property the person came with, and lay over it only what was changed in
// KITHLY since.
namespace kithly::exchange {

// The parts of the record that an export writes as properties of their own.
enum class FieldGroup : char {
  name = 'n',      // LNAME, FNAME, MNAME: N and FN
  address = 'a',   // ADDRESS, ADDRESS2, CITY, STATE, ZIP: the ADR they came from
  phones = 'p',    // the four phone fields and their two labels: the TELs they came from
  company = 'c',   // COMPANY: ORG
  category = 'k',  // CATEGORY: CATEGORIES
  birthday = 'b',  // BDAY: BDAY
  memo = 'm',      // the memo: what the import put there whole (EMAIL, NOTE, URL, ...)
  none = '-',      // in no field and not whole in the memo: given back as it came, always
};
inline constexpr std::array<FieldGroup, 7> kFieldGroups = {
    FieldGroup::name,     FieldGroup::address,  FieldGroup::phones, FieldGroup::company,
    FieldGroup::category, FieldGroup::birthday, FieldGroup::memo};

using GroupSums = std::array<std::uint32_t, kFieldGroups.size()>;
// A checksum of each group's fields (trailing blanks of the memo's lines left out), in the
// order of kFieldGroups.
GroupSums group_sums(const book::NamesBuffer& person);
// Position of `group` in kFieldGroups; `group` is not none.
std::size_t group_index(FieldGroup group);

struct StoredMemoLine {
  std::string text;                 // UTF-8, as the memo line reads
  std::optional<std::size_t> from;  // the property it came from, by its place in the card
};

struct StoredCard {
  std::string uid;
  GroupSums seen{};     // group_sums() of the person as the import stored them
  std::string version;  // "3.0" or "4.0": a 2.1 card is kept in 3.0's forms
  // The card's properties in card order, BEGIN, END and VERSION left out; values UTF-8 with
  // their escapes as in `version`, embedded data included.
  std::vector<VcardProperty> properties;
  std::vector<FieldGroup> owners;  // one for each property
  std::vector<StoredMemoLine> memo;
};

// The card as the store keeps it, before the import says where its properties went: a 2.1
// card in 3.0's forms (quoted-printable and CHARSET decoded away, bare parameters as TYPE,
// BASE64 as ENCODING=b, line breaks in values escaped); every owner `none`.
StoredCard stored_card_of(const Vcard& card);

// One property as a content line without its line end, not folded.
std::string content_line(const VcardProperty& property);

// The payload of the card store: "UID:<uid>" on the first line, then the card.
std::string stored_card_payload(const StoredCard& card);
// The card of a payload that stored_card_payload() wrote; nullopt, with `problem` set,
// for one that it did not (a payload of a person made in KITHLY holds only the UID line,
// and gives a card without properties).
std::optional<StoredCard> parse_stored_card(std::string_view payload, std::string& problem);

}  // namespace kithly::exchange
