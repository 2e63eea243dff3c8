#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"
#include "store/committed_pass.h"
#include "store/committed_read.h"
#include "store/file_def.h"
#include "store/file_errors.h"
#include "store/key_layout.h"

// Looking records up by key value beside the program that has the file open, without its lock
// (committed_read.h): one pass finds the records as the last save committed left them, in key
// order, with a fingerprint of each; a look-up then searches the pass's key values, and each
// record read from there on is read again and must match its fingerprint. A record that a save
// changed since the pass is reported, never handed on in a state other than the pass's. Memory is a
// few dozen bytes a record, beside the slots of a file small enough to keep (`kept_bytes`).
namespace kithly::store {

class CommittedIndex {
 public:
  // Makes the pass over the file of `def` in `directory`, in the order of key `key`
  // (1 = the first). Errors as read_committed's.
  Status open(platform::FileSystem& files, const std::string& directory, const FileDef& def,
              int key, std::uint64_t kept_bytes = kKeptSlotBytes);

  // Places in key order run from 0 to end(): the records with a key value in the order of
  // their values, then by record number.
  std::size_t end() const { return order_.count; }
  // The place of the first record whose key value is not lower than that of `record` (its
  // key fields set); end() when there is none.
  std::size_t seek(std::span<const std::uint8_t> record);
  // Whether the record at `place` (below end()) has, in the first `components` components
  // of the key, the value that the last seek() was given; found from the pass's key values,
  // without reading the record. The records that share those components lie together from
  // the place seek() gave.
  bool has_sought(std::size_t place, std::size_t components) const;
  // Copies the record at `place` (below end()) to `record` and its memo to `memo` (blanks
  // when it has none), as the pass found it. An I/O error saying so when a save changed it
  // since the pass, with `record` as it was: the reading is then to be made again.
  Status read(std::size_t place, std::span<std::uint8_t> record, std::span<char> memo);

  // The records the pass found, and what besides (damaged ones are left out of the
  // look-ups).
  const CommittedFindings& findings() const { return order_.found; }

 private:
  std::string name_;
  std::optional<KeyLayout> layout_;
  std::vector<std::size_t> widths_;  // of the key's components, in order
  CommittedOrder order_;
  SlotBuffers buffers_;
  std::vector<std::uint8_t> wanted_;
};

}  // namespace kithly::store
