#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/keyed_file.h"

// The card store: beside each person of NAMES, by record number, an entry in CARDS that
// keeps the person's identity and, for a person who came from a contact file, the card as
// it came. An entry is bytes of any length up to some 16 MB (UTF-8 text with CRLF lines)
// whose first line is the UID line (card_identity.h); the rest is the contact formats'
// business. NAMES never points to CARDS: an entry whose person was deleted harms nobody,
// since only the live people of NAMES are read with theirs, and the next add of that record
// number replaces it.
namespace kithly::book {

class CardStore {
 public:
  // `cards` is bound to the record buffer CRD, as ProgramFiles binds it, and open when the
  // operations below are called.
  explicit CardStore(store::KeyedFile& cards);

  // The entry of `person`; nullopt when there is none, and when it cannot be read, with
  // error() then saying why (an entry that is not whole is reported, never guessed at).
  std::optional<std::string> payload(std::uint32_t person);
  // Replaces the entry of `person`, if any, by `payload`: its records are put over, added
  // to or removed as the new length asks, all in one batch, so that a crash leaves the
  // old entry or the new one whole. False, with error(), when it failed (the old entry is
  // then as it was) or the payload does not begin with a UID line or is too long.
  bool write(std::uint32_t person, std::string_view payload);
  // Removes the entry of `person`; true when there was none.
  bool remove(std::uint32_t person);

  // "" after an operation that succeeded; else a line naming the file and the person.
  const std::string& error() const { return error_; }

  // A batch of writes and removes that become durable together (KeyedFile's batch); outside
  // one, each write and remove is its own batch. The file's error code says how each ended.
  void begin_batch();
  void commit_batch();
  void rollback_batch();

 private:
  // Reads the records of `person` in order into CRD, calling `each` after each read until it
  // answers false.
  bool scan(std::uint32_t person, const std::function<bool()>& each);
  bool records_of(std::uint32_t person, std::vector<std::uint32_t>& records);
  // Stores `parts` parts of `payload` in the person's `records` and new ones, and removes
  // the records left over.
  bool replace(std::uint32_t person, std::string_view payload, std::size_t parts,
               const std::vector<std::uint32_t>& records);
  bool fail(std::uint32_t person, const std::string& what);
  bool file_failed(std::uint32_t person, const std::string& what);

  store::KeyedFile& cards_;
  bool in_batch_ = false;
  std::string error_;
};

}  // namespace kithly::book
