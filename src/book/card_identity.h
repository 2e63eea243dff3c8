#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The identity (UID) of a person: given at the first save and kept in the card store as the
// first line of the person's entry, "UID:<uid>" and CRLF; never shown on a screen.
namespace kithly::book {

// A new identity: a random UUID (version 4) in its text form, lower case.
std::string new_uid();

// The entry of a person who has nothing kept but the identity.
std::string uid_payload(std::string_view uid);

// The identity an entry begins with; "" when it does not begin with a UID line.
std::string uid_of_payload(std::string_view payload);

// The identity of a person the card store has no entry for (a book from before the card
// store, or a save cut short between NAMES and the card store): made from the identity of
// NAMES.DAT and the record number, so that it is the same at every export while the
// person is in that record. "kithly-<16 hex digits>-<record>".
std::string derived_uid(std::uint64_t names_identity, std::uint32_t person);

}  // namespace kithly::book
