#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "store/entry_sorter.h"
#include "store/file_errors.h"
#include "store/key_layout.h"
#include "store/key_tree.h"
#include "store/keyed_file.h"
#include "store/redo_log.h"
#include "store/store_format.h"

// The state of an open keyed file, shared by the sources of the engine and by nothing else.
// Each group of routines below lives in the source named beside it.
namespace kithly::store {

inline constexpr std::size_t kDefaultCachePages = 32;
// Outside a batch, the changed pages a key keeps in memory until the next checkpoint writes
// them (the key files are rebuilt after a crash, so none needs to reach the disk sooner): as
// many as the saves between two checkpoints change, 8 MiB a key at most. At the limit they
// are written out together, in page order.
inline constexpr std::size_t kKeptDirtyPages = 2048;
// In a batch: the pages kept of a key whose new entries wait, and of a key read meanwhile.
inline constexpr std::size_t kBatchCachePages = 256;
inline constexpr std::size_t kBatchReadCachePages = 4096;
// In a batch, the new entries a key keeps waiting before they go into its tree.
inline constexpr std::size_t kPendingEntries = 65536;
inline constexpr std::uint64_t kCheckpointLogBytes = 4u << 20;
inline constexpr std::size_t kBatchLogBuffer = 1u << 20;
inline constexpr std::size_t kMaxEntry = 255 + 4;
inline constexpr std::size_t kPrefetchRecords = 6;

inline Status file_error(platform::FileStatus status, int missing, const std::string& what) {
  return Status::error(code_for(status, missing), what);
}

// Where the next read in one direction starts.
enum class Bound : std::uint8_t {
  none,
  ge,          // first entry not lower than the bound
  gt,          // first entry higher
  le,          // last entry not higher
  lt,          // last entry lower
  at_or_last,  // first entry not lower, else the last entry
};

struct Direction {
  Bound bound = Bound::none;
  std::array<std::uint8_t, kMaxEntry> entry{};
};

struct KeyedFile::Impl {
  Impl(const FileDef& d, std::span<std::uint8_t> r, std::span<char> m, platform::FileSystem& f,
       std::string dir)
      : def(d), record(r), memo(m), files(f), directory(std::move(dir)) {}

  const FileDef& def;
  std::span<std::uint8_t> record;
  std::span<char> memo;
  platform::FileSystem& files;
  std::string directory;

  Status last;
  std::uint64_t checkpoint_log_bytes = kCheckpointLogBytes;
  bool open = false;
  bool failed = false;  // a write after a commit failed: only a reopen (replay) is sound
  // The first write that failed in tidying a retired log: it lost nothing, but a failing
  // disk must be told, so close() answers with it.
  Status tidying;
  bool keys_ok = false;
  std::uint64_t keys_generation = 0;
  std::vector<std::uint32_t> damaged_slots;  // left out of the keys by the last rebuild
  std::uint32_t missing_slots = 0;  // past the end of a data file cut short, at the last rebuild
  bool cut_short = false;           // the data or memo file ends before its last slot

  std::unique_ptr<platform::File> data_file;
  std::unique_ptr<platform::File> memo_file;
  std::unique_ptr<platform::File> log_file;
  std::vector<std::unique_ptr<platform::File>> key_files;
  std::vector<std::unique_ptr<KeyTree>> trees;
  std::vector<KeyLayout> layouts;
  std::vector<std::size_t> cache_pages;
  StoreHeader data_h;
  StoreHeader memo_h;
  std::uint32_t durable_highest = 0;  // slots up to here exist as of the last commit
  std::uint32_t durable_memo_highest = 0;
  RedoLog log;

  std::uint32_t current = 0;
  bool memo_reads = true;
  std::size_t sort_bytes = kSortBytes;
  bool memo_in_buffer = true;  // the memo buffer is the current record's, or the caller's
  int position_key = 0;
  Direction forward;
  Direction backward;
  enum class LastRead { none, forward, backward } last_read = LastRead::none;
  bool reading_whole_key = false;  // every read since set_start went on forward
  std::array<std::uint8_t, kMaxEntry> last_entry{};

  struct BatchStart {
    StoreHeader data_h;
    StoreHeader memo_h;
    LogMark log;
  };
  bool batch = false;
  bool batch_appended = false;
  BatchStart batch_start;
  std::unordered_map<std::uint64_t, std::size_t> overlay;  // (store, slot) -> arena offset
  std::vector<std::uint8_t> arena;
  // In a batch, new slots at the end of a file go out in large writes.
  struct Tail {
    std::uint64_t start = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::array<Tail, 2> tails;
  Status batch_error;  // once set, the batch can only be rolled back
  // New entries of each key, unsorted: they go into the tree together, in key order, before
  // the key is read, before an entry leaves it, or when there are kPendingEntries.
  std::vector<std::vector<std::uint8_t>> pending;
  // Committed slot images the file would not take; reads see them until the next open
  // applies them from the log. (store, slot) -> image
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> unwritten;

  std::vector<std::uint8_t> new_slot;
  std::vector<std::uint8_t> old_slot;
  std::vector<std::uint8_t> new_memo;
  std::vector<std::uint8_t> old_memo;
  std::vector<std::uint8_t> probe;
  std::array<std::uint8_t, kMaxEntry> entry_a{};
  std::array<std::uint8_t, kMaxEntry> entry_b{};

  struct Staged {
    Store store;
    std::uint32_t slot;
    const std::uint8_t* bytes;
  };

  std::string path(const std::string& name) const { return platform::join_path(directory, name); }
  std::string data_path() const { return path(def.name); }
  std::string memo_path() const { return path(memo_file_name(def.name)); }
  std::string log_path() const { return path(log_file_name(def.name)); }
  std::string key_path(std::size_t k) const {
    return path(key_file_name(def.name, static_cast<int>(k + 1)));
  }
  bool has_memo() const { return def.memo_size > 0; }
  std::uint32_t slot_size(Store s) const {
    return s == Store::data ? data_h.slot_size : memo_h.slot_size;
  }
  platform::File& store_file(Store s) { return s == Store::data ? *data_file : *memo_file; }
  int damaged_code(Store s) const {
    return s == Store::data ? error::kDataFileDamaged : error::kMemoFileDamaged;
  }
  std::uint32_t durable(Store s) const {
    return s == Store::data ? durable_highest : durable_memo_highest;
  }
  LogState state() const {
    return {data_h.generation, data_h.highest, data_h.count,    data_h.free_head,
            memo_h.highest,    memo_h.count,   memo_h.free_head};
  }
  void take_state(const LogState& s) {
    data_h.generation = s.generation;
    data_h.highest = s.highest;
    data_h.count = s.count;
    data_h.free_head = s.free_head;
    memo_h.generation = s.generation;
    memo_h.highest = s.memo_highest;
    memo_h.count = s.memo_count;
    memo_h.free_head = s.memo_free_head;
  }
  std::size_t entry_size(std::size_t k) const { return layouts[k].entry_size(); }
  KeyFileIdentity key_identity(std::size_t k) const {
    return {static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(entry_size(k)),
            layouts[k].signature(), data_h.identity};
  }

  // keyed_file_slots.cpp
  static std::uint64_t slot_key(Store s, std::uint32_t n) {
    return (static_cast<std::uint64_t>(s) << 32) | n;
  }
  Status read_slot(Store s, std::uint32_t n, std::uint8_t* out);
  Status write_slot(Store s, std::uint32_t n, const std::uint8_t* image);
  Status allocate(Store s, std::uint32_t& n);
  void release(Store s, std::uint32_t n, std::uint8_t* image);

  // keyed_file_commit.cpp
  Status save(const Staged* staged, std::size_t count);
  Status write_committed(const Staged& s);
  Status checkpoint();
  void write_out_key_pages();
  void bump_generation_for_keys();
  Status commit_state();
  void take_back(const LogMark& mark);

  // keyed_file.cpp
  Status load(std::uint32_t n, int via_key, const std::uint8_t* value);
  Status read_current_slot();
  bool memo_blank() const;
  bool writable();
  void clear_to(std::uint8_t text, std::int16_t short_value, std::int32_t long_value);

  // keyed_file_keys.cpp
  bool buffer_entry(std::size_t k, std::uint32_t n, std::uint8_t* out) const;
  void update_keys(std::uint32_t n, const std::uint8_t* before, const std::uint8_t* after);
  Status key_change(std::size_t k, const std::uint8_t* remove_entry,
                    const std::uint8_t* insert_entry);
  void invalidate_keys();
  Status settle(std::size_t k);
  Status settle_for_read(std::size_t k);
  Status settle_all();
  void drop_pending();
  Status collect_entries(std::vector<std::optional<EntrySorter>>& sorters);
  Status rebuild();
  Status restore_cache_sizes();

  // keyed_file_cursor.cpp
  bool key_usable(int key);
  Status find(std::size_t k, const Direction& d, std::uint8_t* out, bool& found);
  void set_bound(Direction& d, Bound bound, const std::uint8_t* entry, std::size_t size);
  void set_bound_fill(Direction& d, Bound bound, std::uint8_t fill);
  void read_on(bool ahead);
  void prefetch_on(std::size_t k, bool ahead);
  bool nothing_on(bool ahead);
  void let_go_of_read_pages();

  // keyed_file_batch.cpp
  Status flush_tail(Store s);
  Status append_to_tail(Store s, std::uint32_t n, const std::uint8_t* image);
  void drop_tails();
  void keep_little_of_files(bool on);
  Status rollback();

  // keyed_file_open.cpp
  void prepare_buffers();
  Status read_header(platform::File& file, StoreKind kind, StoreHeader& h, int damaged);
  Status check_size(Store s);
  // Refuses an open or create of a file already open or of a definition that cannot be.
  Status may_open() const;
  Status open_files();
  Status attach_log();
  Status renew_log();
  Status close_files();
  void release_files();

  // keyed_file_headers.cpp
  static platform::FileStatus write_header(platform::File& file, StoreKind kind, StoreHeader& h);
  Status upgrade_headers();

  // keyed_file_create.cpp
  Status create_files();
  Status create_log(std::uint64_t identity);
  Status write_whole(const std::string& p, const std::function<Status(platform::File&)>& fill);
};

}  // namespace kithly::store
