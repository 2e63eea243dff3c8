#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "store/committed_read.h"
#include "store/file_def.h"
#include "store/file_errors.h"
#include "store/redo_log.h"
#include "store/slot_scan.h"

// The first pass of the committed reader (committed_read.h): which records there are, in
// which order they are handed on, and a fingerprint of each as the pass found it.
namespace kithly::store {

// The checksums of a record's slot and of its memo's (0 when it has none) taken together: a
// slot rewritten since with other bytes gives another.
std::uint32_t record_fingerprint(std::uint32_t data_crc, std::uint32_t memo_crc);

struct CommittedOrder {
  std::unique_ptr<platform::File> data;
  std::unique_ptr<platform::File> memo;  // null when the file has no memos
  std::uint32_t slot_size[2] = {0, 0};   // by Store
  LoggedSlots logged;
  // The slots as the pass read them, by Store, when both files together are small enough to
  // keep; empty otherwise, and each slot is read again from its file.
  KeptSlots held[2];
  // An entry per record to hand on: 0 when the key has a value for it, else 1; the key value
  // (zeros when none); the record number, most significant byte first; the fingerprint. The
  // bytes before the fingerprint sort as the records are handed on.
  std::size_t entry_size = 0;
  std::vector<std::uint8_t> entries;
  std::vector<std::uint32_t> order;  // entry numbers in the order they are handed on
  CommittedFindings found;

  const std::uint8_t* entry(std::size_t at) const {
    return entries.data() + std::size_t{order[at]} * entry_size;
  }
  std::uint32_t record_of(const std::uint8_t* entry) const;
  std::uint32_t fingerprint_of(const std::uint8_t* entry) const;
  // Slot `n` as the pass has it: its committed image, else the bytes the pass kept, else the
  // bytes on disk now, read to `buffer` and `reread` set; null when the file ends before it.
  Status slot(Store store, std::uint32_t n, std::vector<std::uint8_t>& buffer,
              const std::uint8_t*& out, bool& reread) const;
};

// Makes the pass over the files as they are now; `settled` is false when they changed under
// it, and the pass must be made again: `unsettled` then says what to report when no pass
// settles.
Status committed_pass(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      int key, std::uint64_t kept_bytes, CommittedOrder& out, bool& settled,
                      Status& unsettled);

// Makes passes until one settles, `passes` counting them across calls: a file that keeps
// changing under every pass is reported rather than read forever.
Status settled_committed_pass(platform::FileSystem& files, const std::string& directory,
                              const FileDef& def, int key, std::uint64_t kept_bytes,
                              CommittedOrder& out, int& passes);

// Where the slots read again from the files go.
struct SlotBuffers {
  std::vector<std::uint8_t> data, memo;
};

// Copies the record of `entry` as the pass has it to `record` and its memo to `memo` (blanks
// when it has none); `moved`, with nothing copied, when a save changed it since the pass.
Status read_entry(const CommittedOrder& order, const std::uint8_t* entry,
                  std::span<std::uint8_t> record, std::span<char> memo, SlotBuffers& buffers,
                  bool& moved);

}  // namespace kithly::store
