#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

// The redo log beside a data file ("NAMES.JNL"). A save appends one entry holding the
// complete new images of the slots it changes and the new header values, and syncs once:
// that is the save. The slots are then written in place without a sync; a checkpoint
// syncs the data and memo files and empties the log. Opening replays the complete,
// committed entries and ignores a torn tail.
namespace kithly::store {

// The header values that saves change, for the data file and the memo file.
struct LogState {
  std::uint64_t generation = 0;
  std::uint32_t highest = 0;
  std::uint32_t count = 0;
  std::uint32_t free_head = 0;
  std::uint32_t memo_highest = 0;
  std::uint32_t memo_count = 0;
  std::uint32_t memo_free_head = 0;
};

enum class Store : std::uint8_t { data = 0, memo = 1 };

struct LogImage {
  Store store;
  std::uint32_t slot;
  const std::uint8_t* bytes;
  std::uint32_t size;
};

class RedoLog {
 public:
  static constexpr std::uint32_t kHeaderSize = 64;

  // Writes an empty log for the data file `identity` and syncs it.
  static Status create(platform::File& file, std::uint64_t identity);
  // Checks the header of an existing log; 47 when it is not this data file's log.
  Status attach(platform::File* file, std::uint64_t identity);
  // True when the file provably holds no entry, committed or not: it ends before or at the
  // end of a header that is not whole, as a create cut short leaves it.
  static bool holds_nothing(platform::File& file);

  // Calls `apply` for every image of the committed entries, in order, and leaves the
  // header values of the last commit in `state`; `found` tells whether there was one.
  // Appending then continues after the last committed entry.
  Status recover(std::uint32_t data_slot_size, std::uint32_t memo_slot_size,
                 const std::function<Status(const LogImage&)>& apply, LogState& state, bool& found);

  // Builds one entry in memory: images, then finish_entry.
  void add_image(const LogImage& image);
  void finish_entry(const LogState& state, bool commit);
  // Writes the finished entries to the file (no sync).
  Status write_out();
  Status sync();
  // Empties the log (after the data it held was synced in place) and syncs it.
  Status clear();
  // Forgets every entry after `mark` (a value of end()) and returns sequence numbering to
  // `seq_mark` (a value of next_seq()).
  Status cut_back(std::uint64_t mark, std::uint64_t seq_mark);

  std::uint64_t end() const { return written_end_ + buffer_.size(); }
  std::uint64_t next_seq() const { return next_seq_; }
  bool empty() const { return end() == kHeaderSize; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  platform::File* file_ = nullptr;
  std::uint64_t written_end_ = kHeaderSize;
  std::uint64_t next_seq_ = 1;
  std::vector<std::uint8_t> buffer_;
  std::size_t entry_start_ = 0;
  std::uint32_t entry_images_ = 0;
  bool entry_open_ = false;
};

}  // namespace kithly::store
