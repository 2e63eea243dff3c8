#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"
#include "store/page_cache.h"

// One key file: a B+tree of fixed-size entries (key value, then the record number
// big-endian) in 4 KiB pages, read through a bounded page cache. Entries are unique and
// sorted bytewise, so equal key values follow each other by record number. Deleting never
// merges pages; a rebuild packs the file again.
namespace kithly::store {

// What a key file must say about itself to be taken for a given key of a given data file.
struct KeyFileIdentity {
  std::uint32_t key_number = 0;
  std::uint32_t entry_size = 0;
  std::uint32_t signature = 0;
  std::uint64_t data_identity = 0;
};

// The detail of open() for a key file whole in itself that its data file has moved past:
// what a crash leaves, and what the next open mends by rebuilding it.
inline constexpr const char* kKeyFileOlder = "key file older than its data file";

class KeyTree {
 public:
  // Takes `file` (owned by the caller) after checking its header: 46 with a detail when it
  // is another key's file, another data file's, of another generation, or damaged.
  Status open(platform::File* file, const KeyFileIdentity& identity, std::uint64_t generation);
  void close();

  // Gives the next entry in order, or null after the last; it stays valid until the next
  // call.
  using EntrySource = std::function<Status(const std::uint8_t*& entry)>;
  // Writes a complete key file of the entries `next` gives, and syncs it.
  static Status build(platform::File& file, const KeyFileIdentity& identity,
                      std::uint64_t generation, const EntrySource& next);

  Status insert(const std::uint8_t* entry);
  // 46 when the entry is not there.
  Status erase(const std::uint8_t* entry);
  // The first entry not lower than `probe` (higher, when `strict`), copied to `out`.
  Status seek_next(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found);
  // The last entry not higher than `probe` (lower, when `strict`).
  Status seek_prev(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found);

  // The record numbers of up to `max` entries that follow the one the last seek found (or
  // come before it, when not `ahead`), nearest first, as far as its leaf holds them.
  std::size_t records_beside_last_seek(bool ahead, std::size_t max, std::uint32_t* out);

  // Where the last seek ended; a look ahead that is to leave it as it was puts it back. A
  // change to the tree in between makes it no position.
  struct SeekPosition {
    std::uint32_t leaf = 0;
    std::size_t index = 0;
    std::uint64_t version = 0;
  };
  SeekPosition last_seek() const { return {hint_leaf_, hint_index_, hint_version_}; }
  void return_to(const SeekPosition& at) {
    hint_leaf_ = at.leaf;
    hint_index_ = at.index;
    hint_version_ = at.version;
  }

  // Writes changed pages, syncs, then writes the header with `generation` and syncs.
  Status flush(std::uint64_t generation);
  // Reads every page (nothing is written): problems found, and every entry in order to
  // `each`.
  void verify(std::vector<std::string>& problems,
              const std::function<void(const std::uint8_t*)>& each);

  PageCache& cache() { return cache_; }
  std::uint32_t page_count() const { return cache_.page_count(); }
  std::uint32_t entry_count() const { return entry_count_; }

 private:
  struct LeafLinks {
    std::uint32_t page;
    std::uint32_t prev;
    std::uint32_t next;
  };
  Status find_leaf(const std::uint8_t* probe, std::uint32_t& leaf,
                   std::vector<std::pair<std::uint32_t, std::size_t>>* path);
  // The leaf and index of the first entry not lower than `probe` (the remembered position
  // when it holds exactly `probe`); `exact` when that entry equals it.
  Status locate(const std::uint8_t* probe, std::uint32_t& leaf, std::size_t& index, bool& exact);
  Status first_from(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found);
  Status last_before(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found);
  Status insert_into_parent(std::vector<std::pair<std::uint32_t, std::size_t>>& path,
                            const std::uint8_t* separator, std::uint32_t right);
  std::size_t lower_bound(const std::uint8_t* page, const std::uint8_t* probe) const;
  std::size_t child_index(const std::uint8_t* page, const std::uint8_t* probe) const;
  std::uint8_t* leaf_entry(std::uint8_t* page, std::size_t i) const;
  const std::uint8_t* leaf_entry(const std::uint8_t* page, std::size_t i) const;
  std::uint8_t* separator(std::uint8_t* page, std::size_t i) const;
  const std::uint8_t* separator(const std::uint8_t* page, std::size_t i) const;
  void remember(std::uint32_t leaf, std::size_t index);
  void verify_node(std::uint32_t page, std::uint32_t level, const std::uint8_t* low,
                   const std::uint8_t* high, std::vector<LeafLinks>& leaves,
                   std::vector<std::string>& problems,
                   const std::function<void(const std::uint8_t*)>& each,
                   std::vector<std::uint8_t>& visited);

  platform::File* file_ = nullptr;
  KeyFileIdentity identity_;
  std::size_t entry_size_ = 0;
  std::size_t leaf_capacity_ = 0;
  std::size_t inner_capacity_ = 0;
  std::uint32_t root_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t entry_count_ = 0;
  std::uint64_t header_generation_ = 0;
  bool changed_ = false;  // pages or counts differ from the header on disk
  PageCache cache_;
  // Where the last seek ended, so that reading on in key order needs no descent.
  std::uint32_t hint_leaf_ = 0;
  std::size_t hint_index_ = 0;
  std::uint64_t hint_version_ = 0;
  std::uint64_t version_ = 1;
  std::vector<std::uint8_t> scratch_;
  std::vector<std::pair<std::uint32_t, std::size_t>> path_;
};

}  // namespace kithly::store
