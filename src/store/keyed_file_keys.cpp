#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "store/entry_sort.h"
#include "store/entry_sorter.h"
#include "store/keyed_file_state.h"
#include "store/slot_scan.h"
#include "store/spill_file.h"

// The key files: moving a record's entries when it changes, taking the keys out of use when
// one fails, rebuilding them from the data file, and the share of each index kept in memory.
namespace kithly::store {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

// The key value of the record buffer with record number `n`, in `out`.
bool KeyedFile::Impl::buffer_entry(std::size_t k, std::uint32_t n, std::uint8_t* out) const {
  bool has = layouts[k].make_value(record.data(), out);
  base::put_be32(out + layouts[k].value_size(), n);
  return has;
}

// Moves record n's entries in every key from those of `before` to those of `after`; either
// is null for a record added or removed. A failure leaves the keys to be rebuilt.
void KeyedFile::Impl::update_keys(std::uint32_t n, const std::uint8_t* before,
                                  const std::uint8_t* after) {
  if (!keys_ok) return;
  for (std::size_t k = 0; k < trees.size(); ++k) {
    std::uint8_t* old_entry = entry_a.data();
    std::uint8_t* new_entry = entry_b.data();
    bool had = before != nullptr && layouts[k].make_value(before, old_entry);
    bool has = after != nullptr && layouts[k].make_value(after, new_entry);
    base::put_be32(old_entry + layouts[k].value_size(), n);
    base::put_be32(new_entry + layouts[k].value_size(), n);
    if (had == has && (!had || std::memcmp(old_entry, new_entry, entry_size(k)) == 0)) continue;
    Status status;
    if (batch && !had) {
      const std::size_t full = kPendingEntries * entry_size(k);
      if (pending[k].capacity() < full) pending[k].reserve(full);
      pending[k].insert(pending[k].end(), new_entry, new_entry + entry_size(k));
      if (pending[k].size() >= full) status = settle(k);
    } else {
      if (batch) status = settle(k);
      if (status.ok()) status = key_change(k, had ? old_entry : nullptr, has ? new_entry : nullptr);
    }
    if (!status.ok()) {
      // The save itself stands; only the keys are behind it now.
      invalidate_keys();
      last = Status::error(error::kRebuildKeys, status.detail);
      return;
    }
  }
}

Status KeyedFile::Impl::key_change(std::size_t k, const std::uint8_t* remove_entry,
                                   const std::uint8_t* insert_entry) {
  Status status;
  if (remove_entry != nullptr) status = trees[k]->erase(remove_entry);
  if (status.ok() && insert_entry != nullptr) status = trees[k]->insert(insert_entry);
  return status;
}

// Puts the waiting new entries of key k into its tree. In key order, each page they go to
// is fetched once, so a small cache serves however many there are.
Status KeyedFile::Impl::settle(std::size_t k) {
  std::vector<std::uint8_t>& entries = pending[k];
  if (entries.empty()) return {};
  sort_entries(entries, entry_size(k));
  Status status;
  for (std::size_t at = 0; at < entries.size() && status.ok(); at += entry_size(k))
    status = trees[k]->insert(entries.data() + at);
  entries.clear();
  return status;
}

// Before key k is read in a batch: its waiting entries go in, and as reads of it go
// anywhere, it keeps more pages.
Status KeyedFile::Impl::settle_for_read(std::size_t k) {
  if (!batch) return {};
  // Growing a cache writes nothing, so it cannot fail.
  if (trees[k]->cache().capacity() < kBatchReadCachePages)
    static_cast<void>(trees[k]->cache().set_capacity(kBatchReadCachePages));
  Status status = settle(k);
  if (!status.ok()) {
    invalidate_keys();
    return Status::error(error::kRebuildKeys, status.detail);
  }
  return {};
}

// At the end of a batch; a key that fails is left to be rebuilt, as a save's would be,
// and the answer says so.
Status KeyedFile::Impl::settle_all() {
  Status outcome;
  for (std::size_t k = 0; k < pending.size() && keys_ok; ++k) {
    Status status = settle(k);
    if (!status.ok()) {
      invalidate_keys();
      outcome = Status::error(error::kRebuildKeys, status.detail);
    }
  }
  drop_pending();
  return outcome;
}

void KeyedFile::Impl::drop_pending() {
  for (auto& entries : pending) std::vector<std::uint8_t>().swap(entries);
}

// Takes the key files out of use after one of them failed; the data stays the truth.
void KeyedFile::Impl::invalidate_keys() {
  if (!keys_ok) return;
  keys_ok = false;
  drop_pending();
  if (data_h.generation == keys_generation) {
    ++data_h.generation;
    // Only a step ahead of the key files: every save that changed key pages has already
    // committed a generation they do not carry, so a step that fails loses nothing.
    if (!batch) static_cast<void>(commit_state());
  }
}

// Every whole record's entries, key by key; damaged records and those past the end of a
// file cut short are counted as they are met.
Status KeyedFile::Impl::collect_entries(std::vector<std::optional<EntrySorter>>& sorters) {
  SlotFindings found;
  Status sorting;
  Status status = scan_slots(
      {data_file.get(), data_h.slot_size, data_h.highest},
      {has_memo() ? memo_file.get() : nullptr, memo_h.slot_size, memo_h.highest}, unwritten, {},
      [&](const ScannedSlot& slot) {
        if (!slot.whole || !sorting.ok()) return;
        for (std::size_t k = 0; k < layouts.size() && sorting.ok(); ++k) {
          std::uint8_t* e = entry_a.data();
          if (!layouts[k].make_value(slot_payload(slot.bytes), e)) continue;
          base::put_be32(e + layouts[k].value_size(), slot.number);
          sorting = sorters[k]->add(e);
        }
      },
      found);
  if (!status.ok()) return Status::error(status.code, "reading records");
  // A damaged record stays in its slot, untouched, for a repair to read; the keys leave it
  // out so that every other record can be reached.
  damaged_slots = std::move(found.damaged);
  missing_slots = found.first_missing == 0 ? 0 : found.last_missing - found.first_missing + 1;
  return sorting;
}

// Reads every slot and writes new key files beside the old ones, then puts them in place.
// The entries are sorted in bounded memory, through a work file when there are many.
Status KeyedFile::Impl::rebuild() {
  // Keys in use are made stale first, so that a rebuild cut short leaves keys the next open
  // rebuilds, and with them the files this one left under other names.
  if (keys_ok && data_h.generation == keys_generation) {
    ++data_h.generation;
    Status status = commit_state();
    if (!status.ok()) {
      --data_h.generation;
      return status;
    }
  }
  // What a rebuild cut short left; only the holder of the lock rebuilds.
  for (std::size_t k = 0; k < def.keys.size(); ++k)
    static_cast<void>(files.remove(key_path(k) + ".TMP"));
  for (auto& tree : trees) tree->close();
  trees.clear();
  key_files.clear();
  keys_ok = false;
  damaged_slots.clear();
  missing_slots = 0;
  // One a crash left behind goes, whether this rebuild needs one or not.
  const std::string work = path(sort_file_name(def.name));
  if (files.exists(work)) static_cast<void>(files.remove(work));
  SpillFile spill(files, work);
  std::vector<std::optional<EntrySorter>> sorters(layouts.size());
  const std::size_t budget = sort_bytes / std::max<std::size_t>(1, layouts.size());
  for (std::size_t k = 0; k < layouts.size(); ++k) sorters[k].emplace(entry_size(k), budget, spill);
  // However large the data file, the scan keeps little of it in memory.
  data_file->keep_little_in_memory(true);
  if (has_memo()) memo_file->keep_little_in_memory(true);
  Status status = collect_entries(sorters);
  data_file->keep_little_in_memory(false);
  if (has_memo()) memo_file->keep_little_in_memory(false);
  if (!status.ok()) return status;
  // Every key's last entries go out before any is merged, so that only one key's read
  // windows are in memory at a time.
  for (std::size_t k = 0; k < layouts.size() && status.ok(); ++k) status = sorters[k]->finish();
  if (!status.ok()) return status;
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    std::string temp = key_path(k) + ".TMP";
    std::unique_ptr<File> file;
    FileStatus fs = files.open(temp, OpenMode::create_trunc, file);
    if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "new key file");
    status = KeyTree::build(
        *file, key_identity(k), data_h.generation,
        [&sorter = *sorters[k]](const std::uint8_t*& entry) { return sorter.next(entry); });
    file.reset();
    sorters[k].reset();
    if (status.ok()) {
      fs = files.rename(temp, key_path(k));
      if (fs != FileStatus::ok) status = file_error(fs, error::kIoError, "renaming a key file");
    }
    if (!status.ok()) {
      files.remove(temp);
      return status;
    }
  }
  FileStatus fs = files.sync_directory(directory);
  if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "directory");
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    std::unique_ptr<File> file;
    fs = files.open(key_path(k), OpenMode::read_write, file);
    if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "key file");
    auto tree = std::make_unique<KeyTree>();
    Status status = tree->open(file.get(), key_identity(k), data_h.generation);
    if (!status.ok()) return status;
    // A tree just opened holds no page to write out.
    static_cast<void>(tree->cache().set_capacity(batch ? kBatchCachePages : cache_pages[k]));
    tree->cache().set_dirty_limit(batch ? 0 : kKeptDirtyPages);
    key_files.push_back(std::move(file));
    trees.push_back(std::move(tree));
  }
  keys_ok = true;
  keys_generation = data_h.generation;
  return {};
}

// Shrinking a cache writes out the pages it lets go; a key that fails is left to be
// rebuilt, and the answer says so.
Status KeyedFile::Impl::restore_cache_sizes() {
  Status outcome;
  for (std::size_t k = 0; k < trees.size(); ++k) {
    Status status = trees[k]->cache().set_capacity(cache_pages[k]);
    if (!status.ok()) {
      invalidate_keys();
      outcome = Status::error(error::kRebuildKeys, status.detail);
    }
    trees[k]->cache().set_dirty_limit(kKeptDirtyPages);
  }
  return outcome;
}

void KeyedFile::rebuild_keys() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open) {
    m.last = Status::error(error::kFileNotOpen);
  } else if (m.batch) {
    m.last = Status::error(error::kInvalidRequest, "rebuild inside a batch");
  } else if (m.failed) {
    m.last = Status::error(error::kIoError, "an earlier write failed; reopen the file");
  } else {
    m.last = m.rebuild();
  }
}

std::span<const std::uint32_t> KeyedFile::damaged_records() const {
  return impl_->damaged_slots;
}

std::uint32_t KeyedFile::missing_records() const {
  return impl_->missing_slots;
}

void KeyedFile::buffer_index(int key, double share) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  share = std::clamp(share, 0.0, 1.0);
  auto pages = static_cast<std::size_t>(std::ceil(share * m.trees[k]->page_count()));
  m.cache_pages[k] = std::max(kDefaultCachePages, pages);
  if (!m.batch) {
    Status status = m.trees[k]->cache().set_capacity(m.cache_pages[k]);
    if (!status.ok()) {
      m.invalidate_keys();
      m.last = status;
    }
  }
}

void KeyedFile::release_index(int key) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  m.cache_pages[k] = kDefaultCachePages;
  // In a batch the key lets go of what reads of it kept, down to what every key keeps there.
  Status status = m.trees[k]->cache().set_capacity(m.batch ? kBatchCachePages : kDefaultCachePages);
  if (!status.ok()) {
    m.invalidate_keys();
    m.last = status;
  }
}

}  // namespace kithly::store
