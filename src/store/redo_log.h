#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

// The redo log beside a data file ("NAMES.JNL"). A save writes one entry holding the
// complete new images of the slots it changes and the new header values, and syncs once:
// that is the save. The slots are then written in place without a sync. The log is made
// small and grown in steps to its full size as the entries of a round need it, and
// overwritten in place from its start after each checkpoint, so that a save's sync moves
// no file size or block map but at a step. Every entry carries the data
// header's count of checkpoints and the checksum of the entry before it, so that what an
// earlier round or a taken-back batch left after the last entry never joins the chain.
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

// How many slots each file can hold before the log's first entry, by Store: a committed
// entry may name slots past them only as far as its own images take them.
struct LogReach {
  std::uint32_t slots[2] = {0, 0};
};

// The slots a file of `slot_size` slots holds, or `counted` (its header's highest) when
// that is more.
Status file_reach(platform::File& file, std::uint32_t slot_size, std::uint32_t counted,
                  std::uint32_t& out);

// Where the log stood, to take back what came after.
struct LogMark {
  std::uint64_t end = 0;
  std::uint32_t link = 0;
};

class RedoLog {
 public:
  static constexpr std::uint32_t kHeaderSize = 64;
  // A checkpoint comes once the entries pass 4 MiB; the last entry before it fits the rest.
  static constexpr std::uint64_t kMadeSize = (4u << 20) + (64u << 10);
  // A new log is made this size, so that a small disk still takes a new file; each step
  // doubles it, up to kMadeSize.
  static constexpr std::uint64_t kFirstSize = 64u << 10;
  // What attach() reads of the file at once; recover() starts from these bytes.
  static constexpr std::size_t kOpeningRead = 4096;

  // Writes an empty log of kFirstSize bytes for the data file `identity` and syncs it.
  static Status create(platform::File& file, std::uint64_t identity);
  // Checks the header of an existing log; 47 when it is not this data file's log. Entries
  // count only when they carry `round`, the data header's count of checkpoints.
  Status attach(platform::File* file, std::uint64_t identity, std::uint32_t round);
  // True when the file provably holds no entry, committed or not: it ends before or at the
  // end of a header that is not whole, as a create cut short leaves it.
  static bool holds_nothing(platform::File& file);
  // False only when the file provably holds no save of any round: a new log, or one whose
  // first entry a checkpoint wiped.
  static bool may_hold_saves(platform::File& file);

  // Calls `apply` for every image of the committed entries, in order, and leaves the
  // header values of the last commit in `state`; `found` tells whether there was one.
  // Writing then continues after the last entry read. An entry that is not whole, followed
  // by committed entries that carry on its sequence, is damage, not an unfinished tail:
  // the log is reported damaged (95) rather than losing the saves after it. So is a
  // committed entry that names a slot past its own header values, or header values past
  // `reach` and what the entries before it and its own images add; nothing is applied then.
  Status recover(std::uint32_t data_slot_size, std::uint32_t memo_slot_size, const LogReach& reach,
                 const std::function<Status(const LogImage&)>& apply, LogState& state, bool& found);
  // The log was written before logs were made at their full size: it is read, never
  // written, and is replaced once its saves are in the files.
  bool old_format() const { return version_ == 1; }

  // Builds one entry in memory: images, then finish_entry.
  void add_image(const LogImage& image);
  void finish_entry(const LogState& state, bool commit);
  // Writes the finished entries to the file (no sync), growing the log by a step first
  // when they go past its end.
  Status write_out();
  // Makes the entries written durable (their data; the times of the file may wait).
  Status sync();
  // Sequence numbers from here on; each run of the program starts from its own value, so
  // that no two entries of a round are ever alike.
  void number_from(std::uint64_t seq) { next_seq_ = seq; }
  // After a checkpoint made the files hold everything: entries start again after the
  // header, in `round`. The tidying of the retired entries that follows may fail without
  // losing anything; its error is returned for the caller to tell.
  Status restart(std::uint32_t round);
  // Forgets every entry after `mark` (a value of mark()). The first of them that reached
  // the file is wiped, and the wipe synced; the others name an entry before them that is
  // gone. Sequence numbers are never given twice.
  Status cut_back(const LogMark& mark);

  LogMark mark() const { return {end(), link_}; }
  std::uint64_t end() const { return written_end_ + buffer_.size(); }
  bool empty() const { return end() == kHeaderSize; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  Status grow(std::uint64_t needed);

  platform::File* file_ = nullptr;
  std::uint32_t version_ = 2;
  std::uint32_t round_ = 0;
  std::uint64_t written_end_ = kHeaderSize;
  std::uint64_t touched_end_ = kHeaderSize;  // end of every write tried in this round
  std::uint64_t made_ = 0;                   // bytes the file holds, written out
  std::uint64_t next_seq_ = 1;
  std::uint32_t link_ = 0;  // checksum of the last entry, 0 before the first
  std::vector<std::uint8_t> buffer_;
  std::vector<std::uint8_t> opening_;  // the first bytes of the file, read by attach()
  std::size_t entry_start_ = 0;
  std::uint32_t entry_images_ = 0;
  bool entry_open_ = false;
};

}  // namespace kithly::store
