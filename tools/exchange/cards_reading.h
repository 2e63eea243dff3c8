#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "book/records.h"
#include "platform/file_system.h"
#include "store/committed_index.h"
#include "store/file_errors.h"

// The card store of a book (book/card_store.h) as the exports read it beside NAMES: as the
// last save committed left it, with the program running or not, and without its lock. A book
// without CARDS.DAT (one from before the card store) has no entries, and every person the
// identity derived from their record number. Memory stays a few dozen bytes an entry's record;
// the records themselves are read as they are asked for.
namespace kithly::exchange {

class CardsReading {
 public:
  // Reads which entries there are. Errors: the card store or the header of NAMES.DAT cannot
  // be read, or CARDS.DAT is missing beside a log that holds saves of it; the reading then
  // has no entries.
  store::Status open(platform::FileSystem& files, const std::string& directory);

  // The entry of `person` (a NAMES record number); nullopt when there is none, and when it
  // cannot be read, error() then saying why: a damaged entry, or one that a save changed
  // since open() (the reading is then to be made again).
  std::optional<std::string> payload(std::uint32_t person);
  // The identity of `person`: the one their entry begins with, else the one derived from
  // the record number, which is also given when the entry cannot be read (error() then
  // saying why), so that the person can still be named.
  std::string uid(std::uint32_t person);

  // Of the last payload() or uid(); ok after one that succeeded.
  const store::Status& error() const { return error_; }

 private:
  // Takes the parts of the entry of `person` until `enough` says the payload has what is
  // wanted or the parts end; false with error_ set when one cannot be read.
  template <typename Enough>
  bool read_parts(std::uint32_t person, std::string& payload, bool& found, Enough enough);

  std::optional<store::CommittedIndex> index_;  // none when there is no CARDS.DAT
  std::uint64_t names_identity_ = 0;
  book::CardRecord record_;
  store::Status error_;
};

}  // namespace kithly::exchange
