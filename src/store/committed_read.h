#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "store/file_def.h"
#include "store/file_errors.h"

// Reading a keyed file beside the program that has it open: no lock is taken and nothing is
// written. The slots on disk are read, then the redo log, whose committed images stand in
// for the slots they name, so a slot caught while it was written is seen as its save left it
// and a save not yet committed is not seen. A checkpoint during the pass empties the log; the
// data header's count of checkpoints shows it, and the pass is made again.
namespace kithly::store {

class CommittedImage {
 public:
  enum class Slot { absent, live, damaged };

  // Records 1..highest() may exist.
  std::uint32_t highest() const { return highest_; }
  // Copies record `n` to `record` and its memo to `memo` (blanks when it has none).
  Slot record(std::uint32_t n, std::span<std::uint8_t> record, std::span<char> memo) const;

 private:
  friend class CommittedPass;
  const std::uint8_t* slot(int store, std::uint32_t n) const;

  std::uint32_t highest_ = 0;
  std::uint32_t slot_size_[2] = {0, 0};
  std::vector<std::uint8_t> bytes_[2];  // the slots of the data and memo files as read
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> logged_;  // (store, slot)
};

// Fills `image` with the file's records as of the last save committed while it read.
Status read_committed(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      CommittedImage& image);

}  // namespace kithly::store
