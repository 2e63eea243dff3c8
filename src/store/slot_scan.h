#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"
#include "store/redo_log.h"

// One walk over the slots of a data file and its memo file as the last committed save left
// them: a committed image of the redo log stands in for the slot it names, and the slots past
// the end of a file cut short are missing. Every record is judged by one rule: it is whole
// when its slot is sound and live and, when it links to a memo, that memo is sound, live and
// names it back. Each file is read once, in large pieces; besides them the walk keeps 9 bytes
// a memo slot. Rebuilding the keys, the check and the reader beside the program all walk so.
namespace kithly::store {

// Committed slot images, by (store, slot).
using LoggedSlots = std::unordered_map<std::uint64_t, std::vector<std::uint8_t>>;

inline std::uint64_t logged_key(Store store, std::uint32_t n) {
  return (static_cast<std::uint64_t>(store) << 32) | n;
}

// The bytes of a file's slots as the walk read them, for reads after it.
struct KeptSlots {
  std::unique_ptr<std::uint8_t[]> bytes;  // not cleared first: every byte kept is read
  std::size_t size = 0;
};

// One file to walk: slots 1..highest of `slot_size` bytes; no file, no slots. With `keep`,
// the slots are read into it (sized for them) and stay there.
struct SlotSource {
  platform::File* file = nullptr;
  std::uint32_t slot_size = 0;
  std::uint32_t highest = 0;
  KeptSlots* keep = nullptr;
};

// What a walk found besides the whole records.
struct SlotFindings {
  std::uint32_t records = 0;               // whole live records
  std::vector<std::uint32_t> damaged;      // records left out: their slot or memo is damaged
  std::vector<std::uint32_t> bad_memos;    // memo slots whose checksum fails
  std::vector<std::uint32_t> stray_memos;  // live memo slots that belong to no record
  // Records past the end of a data file cut short, first_missing..last_missing; none when
  // first_missing is 0. The same for the memos of a memo file cut short.
  std::uint32_t first_missing = 0;
  std::uint32_t last_missing = 0;
  std::uint32_t first_missing_memo = 0;
  std::uint32_t last_missing_memo = 0;
};

// A slot as the walk meets it; missing slots are not met.
struct ScannedSlot {
  std::uint32_t number = 0;
  const std::uint8_t* bytes = nullptr;
  bool sound = false;  // its checksum and state are right
  // A data slot: a whole live record by the rule above. Its memo slot's checksum, 0 when
  // it has no memo.
  bool whole = false;
  std::uint32_t memo_crc = 0;
};

// Walks the memo slots, then the data slots, calling `each_memo` and `each_record` for every
// slot the files hold (either may be empty); `found` is filled in. Fails only when a file
// cannot be read.
Status scan_slots(const SlotSource& data, const SlotSource& memo, const LoggedSlots& logged,
                  const std::function<void(const ScannedSlot&)>& each_memo,
                  const std::function<void(const ScannedSlot&)>& each_record, SlotFindings& found);

}  // namespace kithly::store
