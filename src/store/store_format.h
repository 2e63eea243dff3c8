#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The byte layout of the data file and the memo file (docs/file-format.md): a 512-byte
// header, then slot k of slot_size bytes at 512 + (k - 1) * slot_size. A slot is a
// checksum, a state, a link and the payload (the record's fields or the memo's text).
// The header holds its values twice, each copy whole with its own checksum and a count of
// the writes: a write goes to the copy not read from, so that a disk that tears it leaves
// the other whole, and the whole copy with the higher count holds.
namespace kithly::store {

inline constexpr std::uint32_t kStoreHeaderSize = 512;
inline constexpr std::uint32_t kSlotOverhead = 12;
// Version 1 had one copy of the header, at offset 0; the version is at offset 8 in every
// version, so that a file of a later one is told from a damaged one.
inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::uint32_t kHeaderCopySize = 64;

inline std::uint64_t header_copy_offset(std::uint8_t copy) {
  return copy == 0 ? 0 : 256;
}

enum class StoreKind : std::uint8_t { data, memo };

enum class SlotState : std::uint8_t { live = 1, free = 2 };

// The header's fields; what changes with saves (generation, highest, count, free_head)
// also travels in every redo-log entry.
struct StoreHeader {
  std::uint32_t slot_size = 0;
  std::uint32_t payload_size = 0;
  std::uint32_t memo_size = 0;  // data file: the memo's size, so a layout change is seen
  std::uint64_t identity = 0;   // new at create; the memo file, log and keys carry it
  std::uint64_t generation = 0;
  std::uint32_t highest = 0;    // slots 1..highest exist
  std::uint32_t count = 0;      // live slots
  std::uint32_t free_head = 0;  // first free slot, 0 when none
  // Data file: counted up by each checkpoint, so that a reader beside the program sees one
  // happen; files written before it was counted carry 0. Memo file: counted up by each write
  // of its header. The copy with the higher count is the newer.
  std::uint32_t checkpoints = 0;
  // The copy of the header these values were read from or last written to.
  std::uint8_t copy = 0;
  // Read from a file of version 1, which has one copy: both copies are written before
  // anything else.
  bool upgrade_due = false;
};

// The whole header, both copies holding `header` (a new file, or an upgraded one).
void encode_header(StoreKind kind, const StoreHeader& header, std::uint8_t* out);
// One copy, to be written at header_copy_offset() of the copy it goes to.
void encode_header_copy(StoreKind kind, const StoreHeader& header, std::uint8_t* out);

enum class HeaderRead : std::uint8_t { whole, damaged, newer_version };
// The 512 bytes of a header: its newer whole copy in `header`, or with `why`, the
// damage, or a version later than this program reads.
HeaderRead decode_header(StoreKind kind, const std::uint8_t* in, StoreHeader& header,
                         std::string& why);

inline std::uint64_t slot_offset(std::uint32_t slot, std::uint32_t slot_size) {
  return kStoreHeaderSize + static_cast<std::uint64_t>(slot - 1) * slot_size;
}

// `link` is, for a live data slot, its memo block (0 = no memo); for a live memo slot,
// its record; for a free slot, the next free slot. A free slot's payload is zeros.
void encode_slot(SlotState state, std::uint32_t link, const std::uint8_t* payload,
                 std::uint32_t slot_size, std::uint8_t* out);
// False when the checksum or the state is wrong: a torn or damaged slot.
bool slot_valid(const std::uint8_t* slot, std::uint32_t slot_size);
inline SlotState slot_state(const std::uint8_t* slot) {
  return static_cast<SlotState>(slot[4]);
}
std::uint32_t slot_link(const std::uint8_t* slot);
inline const std::uint8_t* slot_payload(const std::uint8_t* slot) {
  return slot + kSlotOverhead;
}

// File names beside the data file "NAMES.DAT": "NAMES.K01" (key 1, two base-36 digits),
// "NAMES.MEM" (memo), "NAMES.JNL" (redo log).
std::string key_file_name(const std::string& data_name, int key);
std::string memo_file_name(const std::string& data_name);
std::string log_file_name(const std::string& data_name);
// The work file a rebuild or a check of the keys sorts their entries through.
std::string sort_file_name(const std::string& data_name);

}  // namespace kithly::store
