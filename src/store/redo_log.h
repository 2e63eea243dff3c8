#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

// The redo log beside a data file ("NAMES.JNL"): a save is one entry, the complete new
// images of the slots it changes and the new header values, durable at one sync. Its format,
// its chain of live entries and what in it is damage are in docs/file-format.md; this is
// what the calls need, give and cost. A RedoLog serves one open file, one thread at a time.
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

// A slot's complete image: `size` is its file's slot size, `bytes` is read during the call.
struct LogImage {
  Store store;
  std::uint32_t slot;
  const std::uint8_t* bytes;
  std::uint32_t size;
};

// How many slots each file can hold before the log's first entry, by Store.
struct LogReach {
  std::uint32_t slots[2] = {0, 0};
};

// Gives in `out` the slots of `slot_size` that `file` holds, or `counted` (its header's
// highest) when that is more. Costs one size query.
Status file_reach(platform::File& file, std::uint32_t slot_size, std::uint32_t counted,
                  std::uint32_t& out);

// Where the log stood: mark() gives it, cut_back() goes back to it.
struct LogMark {
  std::uint64_t end = 0;
  std::uint32_t link = 0;
};

class RedoLog {
 public:
  static constexpr std::uint32_t kHeaderSize = 64;
  // The full size: room for the live entries to pass 4 MiB, when a checkpoint comes.
  static constexpr std::uint64_t kMadeSize = (4u << 20) + (64u << 10);
  // The size a new log is made at.
  static constexpr std::uint64_t kFirstSize = 64u << 10;
  // What attach() reads at once; recover() reads on from these bytes.
  static constexpr std::size_t kOpeningRead = 4096;

  // Needs a new, empty `file`. Writes an empty log of kFirstSize bytes for the data file
  // `identity`: one write and one sync.
  static Status create(platform::File& file, std::uint64_t identity);
  // Needs `file` to outlive the log, and `round`, the data header's count of checkpoints.
  // Gives 96 for a log of a later version, 47 for a damaged header or another data file's
  // log. Reads kOpeningRead bytes; recover() comes next.
  Status attach(platform::File* file, std::uint64_t identity, std::uint32_t round);
  // True only when `file` provably holds no entry, committed or not: no more than a header
  // that is not whole. One size query and one read.
  static bool holds_nothing(platform::File& file);
  // False only when `file` provably holds no save of any round; true when it cannot be
  // read. One size query and one read of the header and 64 bytes.
  static bool may_hold_saves(platform::File& file);

  // Needs attach() just before, the two slot sizes (0 for no memo file) and `reach` from
  // file_reach(). Calls `apply` for every image of the committed entries, in order, then
  // gives the header values of the last commit in `state`; `found` tells whether there was
  // one. Gives 95, having applied nothing, when the log is damaged; an error of `apply` as
  // it is, with the images before it applied. Reads the live chain once, holding its bytes
  // in memory until it returns. Writing then continues after the chain.
  Status recover(std::uint32_t data_slot_size, std::uint32_t memo_slot_size, const LogReach& reach,
                 const std::function<Status(const LogImage&)>& apply, LogState& state, bool& found);
  // A log of version 1: recover() reads it, nothing may write it, and the caller replaces it
  // once its saves are in the files.
  bool old_format() const { return version_ == 1; }

  // Build one entry in memory, copying each image: add_image for each, then finish_entry;
  // finish_entry alone makes an entry of header values only.
  void add_image(const LogImage& image);
  void finish_entry(const LogState& state, bool commit);
  // Writes the finished entries after the last one, without a sync. When they pass the end
  // of a log below its full size, the log first grows a step: zeros written and synced.
  Status write_out();
  // Makes the entries written durable: one `fdatasync`.
  Status sync();
  // Needs, once per open and before the first entry, a start that no other open of the
  // file used: sequence numbers count up from `seq`.
  void number_from(std::uint64_t seq) { next_seq_ = seq; }
  // Needs a checkpoint just made, which counted up the data header's checkpoints to
  // `round`. Entries start again after the header. Writes at most 64 zero bytes, without a
  // sync, and may shorten the log; an error here loses nothing, and is the caller's to tell.
  Status restart(std::uint32_t round);
  // Forgets every entry after `mark`, a value of mark(). When any of them reached the file,
  // one write of at most 64 bytes and one sync; sequence numbers are never given twice.
  Status cut_back(const LogMark& mark);

  LogMark mark() const { return {end(), link_}; }
  // Where the next entry goes, after the buffered ones.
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
