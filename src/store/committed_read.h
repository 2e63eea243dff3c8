#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_def.h"
#include "store/file_errors.h"
#include "store/slot_scan.h"

// Reading a keyed file beside the program that has it open: the program's lock is not taken
// and nothing is written. A first pass reads the slots on disk, with the redo log's committed
// images standing in for the slots they name, so that a slot caught while it was written is seen as
// its save left it and a save not yet committed is not seen; it keeps only the order of the records
// and a fingerprint of each. The records are then read again one by one as they are handed on, and
// each must match its fingerprint: one that a later save changed makes the first pass be made
// again, and the reading goes on where it was when the records already handed on are still the same
// and in the same order. Memory stays a few dozen bytes a record, whatever the size of the records
// and memos, beside the slots of a file small enough to keep (`kept_bytes` below). While the
// program writes a log entry and learns whether it was synced, the log is read only after it is
// done (a record lock on the log).
namespace kithly::store {

// What a read found besides the records it handed on.
using CommittedFindings = SlotFindings;

// "records 7 to 9 are missing: NAMES.DAT is cut short"; for first_missing not 0.
std::string missing_records(const std::string& file, const CommittedFindings& found);

// Copies each live record of the file, as of the last save committed while it was read,
// to `record` and its memo to `memo` (blanks when it has none), and calls `take` with its
// number: in the order of key number `key` (1 = the first) of `def`, then the records that
// key leaves out, by number; with `key` 0 all by number. A damaged record is left out and
// named in `found`. Files of up to `kept_bytes` of slots together are kept as the first pass
// reads them, which spares a read for each record handed on; larger ones are read again
// record by record.
inline constexpr std::uint64_t kKeptSlotBytes = 32 << 20;
Status read_committed(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      int key, std::span<std::uint8_t> record, std::span<char> memo,
                      const std::function<void(std::uint32_t)>& take, CommittedFindings& found,
                      std::uint64_t kept_bytes = kKeptSlotBytes);

}  // namespace kithly::store
