#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "book/records.h"

// The people of NAMES by last name, first name and birthday, a fingerprint and the lowest
// record of each, so that most people are told to have no namesake without a look in the
// book, and the others with a look at a record or two.
namespace kithly::exchange {

class NamesakeFingerprints {
 public:
  // Whether NAMES record `record` holds the person looked for (the names compared as the key
  // by last name compares them, and the birthday).
  using Holds = std::function<bool(std::uint32_t record)>;

  // The lowest record noted for `person`: the record noted with their fingerprint that
  // `holds`; 0 when none does.
  std::uint32_t record_of(const book::NamesRecord& person, const Holds& holds) const;
  // Notes that `record` holds `person`, unless a lower one noted for them does.
  void note(const book::NamesRecord& person, std::uint32_t record, const Holds& holds);

 private:
  // Open-addressing tables of a 32-bit fingerprint (never 0) above a record number, 0 for
  // an empty slot; people whose fingerprints are alike have a slot each. The fingerprint
  // chooses the table and its place in it, so that each table grows on its own, from itself.
  using Table = std::vector<std::uint64_t>;
  static void grow(Table& table);
  // The slot of the person's record, or of the empty slot that ends the search.
  std::uint64_t* slot_of(std::uint32_t print, const Holds& holds);

  std::array<Table, 256> tables_;
  std::array<std::uint32_t, 256> held_{};
};

}  // namespace kithly::exchange
