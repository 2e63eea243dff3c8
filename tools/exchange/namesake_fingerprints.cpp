#include "exchange/namesake_fingerprints.h"

#include "store/key_layout.h"

namespace kithly::exchange {

namespace {

// A table grows by an eighth when it is seven eighths full: some 9 bytes a person.
constexpr std::size_t kFirstTableSize = 64;

std::uint32_t fingerprint(const book::NamesRecord& person) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  for (char c : person.LNAME.view()) mix(store::key_byte(static_cast<std::uint8_t>(c)));
  for (char c : person.FNAME.view()) mix(store::key_byte(static_cast<std::uint8_t>(c)));
  for (std::uint8_t byte : person.BDAY.bytes) mix(byte);
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  hash ^= hash >> 33;
  auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
  return folded == 0 ? 1 : folded;
}

std::size_t after(std::size_t slot, std::size_t size) {
  return slot + 1 == size ? 0 : slot + 1;
}

std::size_t table_of(std::uint32_t print) {
  return print >> 24;
}

// The slot where a fingerprint's search begins in a table of `size` slots.
std::size_t home(std::uint32_t print, std::size_t size) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(print * 0x9e3779b1U) * size) >> 32);
}

std::uint32_t print_of(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot >> 32);
}
std::uint32_t record_in(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot);
}

}  // namespace

std::uint32_t NamesakeFingerprints::record_of(const book::NamesRecord& person,
                                              const Holds& holds) const {
  const std::uint32_t print = fingerprint(person);
  const Table& table = tables_[table_of(print)];
  if (table.empty()) return 0;
  for (std::size_t i = home(print, table.size()); table[i] != 0; i = after(i, table.size()))
    if (print_of(table[i]) == print && holds(record_in(table[i]))) return record_in(table[i]);
  return 0;
}

void NamesakeFingerprints::note(const book::NamesRecord& person, std::uint32_t record,
                                const Holds& holds) {
  const std::uint32_t print = fingerprint(person);
  std::uint64_t* slot = slot_of(print, holds);
  if (*slot != 0 && record_in(*slot) <= record) return;
  if (*slot == 0) ++held_[table_of(print)];
  *slot = (static_cast<std::uint64_t>(print) << 32) | record;
}

std::uint64_t* NamesakeFingerprints::slot_of(std::uint32_t print, const Holds& holds) {
  Table& table = tables_[table_of(print)];
  if (table.empty()) table.resize(kFirstTableSize);
  if ((held_[table_of(print)] + 1) * 8 > table.size() * 7) grow(table);
  std::size_t i = home(print, table.size());
  while (table[i] != 0 && !(print_of(table[i]) == print && holds(record_in(table[i]))))
    i = after(i, table.size());
  return &table[i];
}

void NamesakeFingerprints::grow(Table& table) {
  Table larger(table.size() + table.size() / 8);
  for (std::uint64_t noted : table) {
    if (noted == 0) continue;
    std::size_t i = home(print_of(noted), larger.size());
    while (larger[i] != 0) i = after(i, larger.size());
    larger[i] = noted;
  }
  table.swap(larger);
}

}  // namespace kithly::exchange
