#include "store/keyed_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <unordered_map>

#include "base/bytes.h"
#include "platform/file_system.h"
#include "store/entry_sort.h"
#include "store/file_errors.h"
#include "store/key_layout.h"
#include "store/key_tree.h"
#include "store/redo_log.h"
#include "store/store_format.h"

namespace kithly::store {
namespace {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

constexpr std::size_t kDefaultCachePages = 32;
constexpr std::size_t kBatchCachePages = 16384;
constexpr std::uint64_t kCheckpointLogBytes = 4u << 20;
constexpr std::size_t kBatchLogBuffer = 1u << 20;
constexpr std::size_t kMaxEntry = 255 + 4;

Status file_error(FileStatus status, int missing, const std::string& what) {
  return Status::error(code_for(status, missing), what);
}

bool all_bytes(const std::uint8_t* p, std::size_t n, std::uint8_t value) {
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != value) return false;
  }
  return true;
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

}  // namespace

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
  bool open = false;
  bool failed = false;  // a write after a commit failed: only a reopen (replay) is sound
  bool keys_ok = false;
  std::uint64_t keys_generation = 0;

  std::unique_ptr<File> data_file;
  std::unique_ptr<File> memo_file;
  std::unique_ptr<File> log_file;
  std::vector<std::unique_ptr<File>> key_files;
  std::vector<std::unique_ptr<KeyTree>> trees;
  std::vector<KeyLayout> layouts;
  std::vector<std::size_t> cache_pages;
  StoreHeader data_h;
  StoreHeader memo_h;
  std::uint32_t durable_highest = 0;  // slots up to here exist as of the last commit
  std::uint32_t durable_memo_highest = 0;
  RedoLog log;

  std::uint32_t current = 0;
  int position_key = 0;
  Direction forward;
  Direction backward;
  enum class LastRead { none, forward, backward } last_read = LastRead::none;
  std::array<std::uint8_t, kMaxEntry> last_entry{};

  struct BatchStart {
    StoreHeader data_h;
    StoreHeader memo_h;
    std::uint64_t log_end = 0;
    std::uint64_t log_seq = 0;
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
  File& store_file(Store s) { return s == Store::data ? *data_file : *memo_file; }
  int damaged_code(Store s) const {
    return s == Store::data ? error::kDataFileDamaged : error::kMemoFileDamaged;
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

  // --- slots ---

  Status read_slot(Store s, std::uint32_t n, std::uint8_t* out) {
    std::uint32_t size = slot_size(s);
    std::uint64_t offset = slot_offset(n, size);
    if (batch) {
      auto it = overlay.find((static_cast<std::uint64_t>(s) << 32) | n);
      if (it != overlay.end()) {
        std::memcpy(out, arena.data() + it->second, size);
        return {};
      }
      const Tail& tail = tails[static_cast<std::size_t>(s)];
      if (offset >= tail.start && offset + size <= tail.start + tail.bytes.size()) {
        std::memcpy(out, tail.bytes.data() + (offset - tail.start), size);
        return {};
      }
    }
    std::size_t got = 0;
    FileStatus status = store_file(s).read(offset, {out, size}, got);
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "reading a slot");
    if (got != size || !slot_valid(out, size))
      return Status::error(damaged_code(s), std::string(s == Store::data ? "record" : "memo") +
                                                " slot " + std::to_string(n) + " is damaged");
    return {};
  }

  Status write_slot(Store s, std::uint32_t n, const std::uint8_t* image) {
    std::uint32_t size = slot_size(s);
    FileStatus status = store_file(s).write(slot_offset(n, size), {image, size});
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "writing a slot");
    return {};
  }

  Status flush_tail(Store s) {
    Tail& tail = tails[static_cast<std::size_t>(s)];
    if (tail.bytes.empty()) return {};
    FileStatus status = store_file(s).write(tail.start, tail.bytes);
    tail.bytes.clear();
    // Saves of the batch that already returned are lost with these bytes: the batch can
    // only be rolled back now.
    if (status != FileStatus::ok)
      batch_error = file_error(status, error::kIoError, "writing slots");
    return batch_error;
  }

  Status append_to_tail(Store s, std::uint32_t n, const std::uint8_t* image) {
    Tail& tail = tails[static_cast<std::size_t>(s)];
    std::uint32_t size = slot_size(s);
    std::uint64_t offset = slot_offset(n, size);
    if (!tail.bytes.empty() && offset != tail.start + tail.bytes.size()) {
      Status status = flush_tail(s);
      if (!status.ok()) return status;
    }
    if (tail.bytes.empty()) tail.start = offset;
    tail.bytes.insert(tail.bytes.end(), image, image + size);
    batch_appended = true;
    return tail.bytes.size() >= kBatchLogBuffer ? flush_tail(s) : Status{};
  }

  void drop_tails() {
    for (Tail& tail : tails) std::vector<std::uint8_t>().swap(tail.bytes);
  }

  std::uint32_t durable(Store s) const {
    return s == Store::data ? durable_highest : durable_memo_highest;
  }

  // Makes the staged slot images a save. New slots past the last commit are written in
  // place first: nothing reads them before the commit, and a full disk then stops the save
  // before anything is committed.
  Status save(const Staged* staged, std::size_t count) {
    if (batch && !batch_error.ok()) return batch_error;
    for (std::size_t i = 0; i < count; ++i) {
      const Staged& s = staged[i];
      if (s.slot > durable(s.store)) {
        Status status =
            batch ? append_to_tail(s.store, s.slot, s.bytes) : write_slot(s.store, s.slot, s.bytes);
        if (!status.ok()) return status;
      }
    }
    std::uint64_t mark = log.end();
    std::uint64_t seq = log.next_seq();
    if (batch) {
      bool logged = false;
      for (std::size_t i = 0; i < count; ++i) {
        const Staged& s = staged[i];
        if (s.slot > durable(s.store)) continue;
        log.add_image({s.store, s.slot, s.bytes, slot_size(s.store)});
        logged = true;
      }
      if (!logged) return {};
      log.finish_entry(state(), false);
      if (log.buffered() >= kBatchLogBuffer) {
        Status status = log.write_out();
        if (!status.ok()) {
          log.cut_back(mark, seq);
          batch_error = status;
          return status;
        }
      }
      for (std::size_t i = 0; i < count; ++i) {
        const Staged& s = staged[i];
        if (s.slot > durable(s.store)) continue;
        auto key = (static_cast<std::uint64_t>(s.store) << 32) | s.slot;
        auto [it, added] = overlay.try_emplace(key, arena.size());
        if (added) arena.resize(arena.size() + slot_size(s.store));
        std::memcpy(arena.data() + it->second, s.bytes, slot_size(s.store));
      }
      return {};
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Staged& s = staged[i];
      log.add_image({s.store, s.slot, s.bytes, slot_size(s.store)});
    }
    log.finish_entry(state(), true);
    Status status = log.write_out();
    if (status.ok()) status = log.sync();
    if (!status.ok()) {
      log.cut_back(mark, seq);
      return status;
    }
    std::uint32_t old_durable = durable_highest;
    std::uint32_t old_memo_durable = durable_memo_highest;
    durable_highest = data_h.highest;
    durable_memo_highest = memo_h.highest;
    for (std::size_t i = 0; i < count; ++i) {
      const Staged& s = staged[i];
      if (s.slot > (s.store == Store::data ? old_durable : old_memo_durable)) continue;
      status = write_slot(s.store, s.slot, s.bytes);
      if (!status.ok()) {
        failed = true;
        return status;
      }
    }
    if (log.end() >= kCheckpointLogBytes) checkpoint();
    return {};
  }

  // Writes the headers, syncs the data and memo files, then empties the log.
  Status checkpoint() {
    if (log.empty()) return {};
    std::uint8_t header[kStoreHeaderSize];
    encode_header(StoreKind::data, data_h, header);
    FileStatus status = data_file->write(0, header);
    if (status == FileStatus::ok) status = data_file->sync();
    if (status == FileStatus::ok && has_memo()) {
      encode_header(StoreKind::memo, memo_h, header);
      status = memo_file->write(0, header);
      if (status == FileStatus::ok) status = memo_file->sync();
    }
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "checkpoint");
    return log.clear();
  }

  // Before key pages change, the data file must carry a generation the key files do not,
  // so that keys caught half-written by a crash are known stale at the next open.
  void bump_generation_for_keys() {
    if (keys_ok && data_h.generation == keys_generation) ++data_h.generation;
  }

  // Commits the header values alone (a generation step).
  Status commit_state() {
    std::uint64_t mark = log.end();
    std::uint64_t seq = log.next_seq();
    log.finish_entry(state(), true);
    Status status = log.write_out();
    if (status.ok()) status = log.sync();
    if (!status.ok()) log.cut_back(mark, seq);
    return status;
  }

  // Takes the key files out of use after one of them failed; the data stays the truth.
  void invalidate_keys() {
    if (!keys_ok) return;
    keys_ok = false;
    if (data_h.generation == keys_generation) {
      ++data_h.generation;
      if (!batch) commit_state();
    }
  }

  // --- records ---

  // Reads slot `n` into the buffers; `via_key` >= 0 names the key whose entry led here.
  Status load(std::uint32_t n, int via_key, const std::uint8_t* value) {
    if (n == 0 || n > data_h.highest) {
      return via_key >= 0 ? Status::error(error::kRebuildKeys, "key entry of no record")
                          : Status::error(error::kRecordNotFound);
    }
    Status status = read_slot(Store::data, n, old_slot.data());
    if (!status.ok()) return status;
    if (slot_state(old_slot.data()) != SlotState::live) {
      return via_key >= 0 ? Status::error(error::kRebuildKeys, "key entry of a deleted record")
                          : Status::error(error::kRecordNotFound);
    }
    const std::uint8_t* payload = slot_payload(old_slot.data());
    if (via_key >= 0) {
      bool has = layouts[via_key].make_value(payload, entry_b.data());
      if (!has || std::memcmp(entry_b.data(), value, layouts[via_key].value_size()) != 0)
        return Status::error(error::kRebuildKeys, "key entry does not match its record");
    }
    std::uint32_t link = slot_link(old_slot.data());
    if (has_memo() && link != 0) {
      if (link > memo_h.highest)
        return Status::error(error::kMemoFileDamaged, "memo link out of range");
      status = read_slot(Store::memo, link, old_memo.data());
      if (!status.ok()) return status;
      if (slot_state(old_memo.data()) != SlotState::live || slot_link(old_memo.data()) != n)
        return Status::error(error::kMemoFileDamaged, "memo does not belong to its record");
    }
    std::memcpy(record.data(), payload, def.record_size);
    if (has_memo()) {
      if (link != 0) {
        std::memcpy(memo.data(), slot_payload(old_memo.data()), def.memo_size);
      } else {
        std::fill(memo.begin(), memo.end(), ' ');
      }
    }
    current = n;
    return {};
  }

  bool memo_blank() const {
    return !has_memo() ||
           all_bytes(reinterpret_cast<const std::uint8_t*>(memo.data()), memo.size(), ' ');
  }

  // Takes a slot for a new record or memo: the first free one, else a new one at the end.
  Status allocate(Store s, std::uint32_t& n) {
    StoreHeader& h = s == Store::data ? data_h : memo_h;
    if (h.free_head != 0) {
      n = h.free_head;
      Status status = read_slot(s, n, probe.data());
      if (!status.ok()) return status;
      if (slot_state(probe.data()) != SlotState::free)
        return Status::error(damaged_code(s), "free list reaches a slot in use");
      h.free_head = slot_link(probe.data());
    } else {
      n = ++h.highest;
    }
    ++h.count;
    return {};
  }

  void release(Store s, std::uint32_t n, std::uint8_t* image) {
    StoreHeader& h = s == Store::data ? data_h : memo_h;
    encode_slot(SlotState::free, h.free_head, nullptr, h.slot_size, image);
    h.free_head = n;
    --h.count;
  }

  // --- keys ---

  std::size_t entry_size(std::size_t k) const { return layouts[k].entry_size(); }

  // The key value of the record buffer with record number `n`, in `out`.
  bool buffer_entry(std::size_t k, std::uint32_t n, std::uint8_t* out) const {
    bool has = layouts[k].make_value(record.data(), out);
    base::put_be32(out + layouts[k].value_size(), n);
    return has;
  }

  // Moves record n's entries in every key from those of `before` to those of `after`; either
  // is null for a record added or removed. A failure leaves the keys to be rebuilt.
  void update_keys(std::uint32_t n, const std::uint8_t* before, const std::uint8_t* after) {
    if (!keys_ok) return;
    for (std::size_t k = 0; k < trees.size(); ++k) {
      std::uint8_t* old_entry = entry_a.data();
      std::uint8_t* new_entry = entry_b.data();
      bool had = before != nullptr && layouts[k].make_value(before, old_entry);
      bool has = after != nullptr && layouts[k].make_value(after, new_entry);
      base::put_be32(old_entry + layouts[k].value_size(), n);
      base::put_be32(new_entry + layouts[k].value_size(), n);
      if (had == has && (!had || std::memcmp(old_entry, new_entry, entry_size(k)) == 0)) continue;
      Status status = key_change(k, had ? old_entry : nullptr, has ? new_entry : nullptr);
      if (!status.ok()) {
        invalidate_keys();
        last = status;
        return;
      }
    }
  }

  Status key_change(std::size_t k, const std::uint8_t* remove_entry,
                    const std::uint8_t* insert_entry) {
    Status status;
    if (remove_entry != nullptr) status = trees[k]->erase(remove_entry);
    if (status.ok() && insert_entry != nullptr) status = trees[k]->insert(insert_entry);
    return status;
  }

  Status find(std::size_t k, const Direction& d, std::uint8_t* out, bool& found) {
    KeyTree& tree = *trees[k];
    found = false;
    switch (d.bound) {
      case Bound::none:
        return {};
      case Bound::ge:
        return tree.seek_next(d.entry.data(), false, out, found);
      case Bound::gt:
        return tree.seek_next(d.entry.data(), true, out, found);
      case Bound::le:
        return tree.seek_prev(d.entry.data(), false, out, found);
      case Bound::lt:
        return tree.seek_prev(d.entry.data(), true, out, found);
      case Bound::at_or_last: {
        Status status = tree.seek_next(d.entry.data(), false, out, found);
        if (!status.ok() || found) return status;
        std::array<std::uint8_t, kMaxEntry> top;
        top.fill(0xFF);
        return tree.seek_prev(top.data(), false, out, found);
      }
    }
    return {};
  }

  void set_bound(Direction& d, Bound bound, const std::uint8_t* entry, std::size_t size) {
    d.bound = bound;
    std::memcpy(d.entry.data(), entry, size);
  }
  void set_bound_fill(Direction& d, Bound bound, std::uint8_t fill) {
    d.bound = bound;
    d.entry.fill(fill);
  }

  // --- opening ---

  void release_files() {
    for (auto& tree : trees) tree->close();
    trees.clear();
    key_files.clear();
    log_file.reset();
    memo_file.reset();
    data_file.reset();
    open = false;
    failed = false;
    keys_ok = false;
    batch = false;
    overlay.clear();
    arena.clear();
    drop_tails();
    current = 0;
    position_key = 0;
    last_read = LastRead::none;
  }

  KeyFileIdentity key_identity(std::size_t k) const {
    return {static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(entry_size(k)),
            layouts[k].signature(), data_h.identity};
  }

  Status read_header(File& file, StoreKind kind, StoreHeader& h, int damaged) {
    std::uint8_t header[kStoreHeaderSize];
    std::size_t got = 0;
    FileStatus status = file.read(0, header, got);
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "reading a header");
    if (got < kStoreHeaderSize) return Status::error(damaged, "file is shorter than its header");
    std::string why;
    if (!decode_header(kind, header, h, why)) return Status::error(damaged, why);
    return {};
  }

  Status check_size(Store s) {
    std::uint64_t size = 0;
    FileStatus status = store_file(s).size(size);
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "file size");
    const StoreHeader& h = s == Store::data ? data_h : memo_h;
    if (size < slot_offset(h.highest + 1, h.slot_size))
      return Status::error(damaged_code(s), "file is cut short");
    return {};
  }

  void prepare_buffers() {
    layouts.clear();
    for (const KeyDef& key : def.keys) layouts.emplace_back(def, key);
    cache_pages.assign(def.keys.size(), kDefaultCachePages);
    std::uint32_t data_slot = def.record_size + kSlotOverhead;
    std::uint32_t memo_slot = def.memo_size + kSlotOverhead;
    new_slot.assign(data_slot, 0);
    old_slot.assign(data_slot, 0);
    new_memo.assign(memo_slot, 0);
    old_memo.assign(memo_slot, 0);
    probe.assign(std::max(data_slot, memo_slot), 0);
  }

  Status open_files() {
    prepare_buffers();
    FileStatus fs = files.open(data_path(), OpenMode::read_write, data_file);
    if (fs != FileStatus::ok) return file_error(fs, error::kFileNotFound, data_path());
    fs = data_file->lock(platform::LockKind::exclusive);
    if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "in use by another program");
    // What an interrupted rebuild left; only the holder of the lock rebuilds.
    for (std::size_t k = 0; k < def.keys.size(); ++k) files.remove(key_path(k) + ".TMP");
    Status status = read_header(*data_file, StoreKind::data, data_h, error::kDataFileDamaged);
    if (!status.ok()) return status;
    if (data_h.payload_size != def.record_size || data_h.memo_size != def.memo_size)
      return Status::error(error::kDataFileDamaged, "data file has another record layout");
    memo_h = StoreHeader{};
    memo_h.slot_size = def.memo_size + kSlotOverhead;
    if (has_memo()) {
      fs = files.open(memo_path(), OpenMode::read_write, memo_file);
      if (fs != FileStatus::ok) return file_error(fs, error::kMemoNotFound, memo_path());
      status = read_header(*memo_file, StoreKind::memo, memo_h, error::kMemoFileDamaged);
      if (!status.ok()) return status;
      if (memo_h.identity != data_h.identity || memo_h.payload_size != def.memo_size)
        return Status::error(error::kMemoFileDamaged, "memo file of another data file");
    }
    memo_h.generation = data_h.generation;

    fs = files.open(log_path(), OpenMode::read_write, log_file);
    if (fs == FileStatus::not_found) {
      fs = files.open(log_path(), OpenMode::create_new, log_file);
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "redo log");
      status = RedoLog::create(*log_file, data_h.identity);
      if (!status.ok()) return status;
      fs = files.sync_directory(directory);
    }
    if (fs != FileStatus::ok) return file_error(fs, error::kIoError, log_path());
    status = log.attach(log_file.get(), data_h.identity);
    if (!status.ok()) return status;
    LogState replayed_state;
    bool replayed = false;
    status = log.recover(
        data_h.slot_size, has_memo() ? memo_h.slot_size : 0,
        [&](const LogImage& image) { return write_slot(image.store, image.slot, image.bytes); },
        replayed_state, replayed);
    if (!status.ok()) return status;
    std::uint64_t log_size = 0;
    fs = log_file->size(log_size);
    if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "redo log");
    if (replayed) {
      take_state(replayed_state);
      status = checkpoint();
      if (!status.ok()) return status;
    } else if (log_size > RedoLog::kHeaderSize) {
      // Only an uncommitted tail: a batch or a save that never finished.
      status = log.clear();
      if (!status.ok()) return status;
    }
    status = check_size(Store::data);
    if (status.ok() && has_memo()) status = check_size(Store::memo);
    if (!status.ok()) return status;
    durable_highest = data_h.highest;
    durable_memo_highest = memo_h.highest;

    bool keys_sound = true;
    for (std::size_t k = 0; k < def.keys.size(); ++k) {
      auto tree = std::make_unique<KeyTree>();
      std::unique_ptr<File> file;
      fs = files.open(key_path(k), OpenMode::read_write, file);
      if (fs == FileStatus::symbolic_link || fs == FileStatus::not_regular ||
          fs == FileStatus::is_directory)
        return file_error(fs, error::kIoError, key_path(k));
      if (fs != FileStatus::ok) {
        keys_sound = false;
        last.detail = key_file_name(def.name, static_cast<int>(k + 1)) + " cannot be opened";
      } else {
        Status opened = tree->open(file.get(), key_identity(k), data_h.generation);
        if (!opened.ok()) {
          keys_sound = false;
          last.detail = opened.detail;
        } else {
          tree->cache().set_capacity(cache_pages[k]);
        }
      }
      key_files.push_back(std::move(file));
      trees.push_back(std::move(tree));
    }
    open = true;
    keys_ok = keys_sound && !replayed;
    keys_generation = keys_ok ? data_h.generation : 0;
    if (replayed)
      return Status::error(error::kRebuildKeys, "saves were replayed from the redo log");
    if (!keys_ok) return Status::error(error::kRebuildKeys, last.detail);
    return {};
  }

  // Reads every slot and writes new key files beside the old ones, then puts them in place.
  Status rebuild() {
    for (auto& tree : trees) tree->close();
    trees.clear();
    key_files.clear();
    keys_ok = false;
    std::vector<std::vector<std::uint8_t>> entries(def.keys.size());
    const std::uint32_t size = data_h.slot_size;
    const std::uint32_t per_chunk =
        std::clamp<std::uint32_t>((1u << 20) / size, 1, std::max<std::uint32_t>(1, data_h.highest));
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(per_chunk) * size);
    for (std::uint32_t first = 1; first <= data_h.highest; first += per_chunk) {
      std::uint32_t n = std::min(per_chunk, data_h.highest - first + 1);
      std::size_t got = 0;
      FileStatus fs = data_file->read(slot_offset(first, size),
                                      {chunk.data(), static_cast<std::size_t>(n) * size}, got);
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "reading records");
      if (got != static_cast<std::size_t>(n) * size)
        return Status::error(error::kDataFileDamaged, "file is cut short");
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* slot = chunk.data() + static_cast<std::size_t>(i) * size;
        if (!slot_valid(slot, size))
          return Status::error(error::kDataFileDamaged,
                               "record slot " + std::to_string(first + i) + " is damaged");
        if (slot_state(slot) != SlotState::live) continue;
        for (std::size_t k = 0; k < layouts.size(); ++k) {
          std::uint8_t* e = entry_a.data();
          if (!layouts[k].make_value(slot_payload(slot), e)) continue;
          base::put_be32(e + layouts[k].value_size(), first + i);
          entries[k].insert(entries[k].end(), e, e + entry_size(k));
        }
      }
    }
    for (std::size_t k = 0; k < layouts.size(); ++k) {
      sort_entries(entries[k], entry_size(k));
      std::string temp = key_path(k) + ".TMP";
      std::unique_ptr<File> file;
      FileStatus fs = files.open(temp, OpenMode::create_trunc, file);
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "new key file");
      Status status = KeyTree::build(*file, key_identity(k), data_h.generation, entries[k].data(),
                                     entries[k].size() / entry_size(k));
      file.reset();
      if (status.ok()) {
        fs = files.rename(temp, key_path(k));
        if (fs != FileStatus::ok) status = file_error(fs, error::kIoError, "renaming a key file");
      }
      if (!status.ok()) {
        files.remove(temp);
        return status;
      }
      std::vector<std::uint8_t>().swap(entries[k]);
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
      tree->cache().set_capacity(batch ? kBatchCachePages : cache_pages[k]);
      key_files.push_back(std::move(file));
      trees.push_back(std::move(tree));
    }
    keys_ok = true;
    keys_generation = data_h.generation;
    return {};
  }

  Status create_files() {
    prepare_buffers();
    if (files.exists(data_path())) return Status::error(error::kFileExists, def.name);
    std::random_device random;
    StoreHeader h;
    h.identity = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    h.generation = 1;
    data_h = h;
    data_h.slot_size = def.record_size + kSlotOverhead;
    data_h.payload_size = def.record_size;
    data_h.memo_size = def.memo_size;
    for (std::size_t k = 0; k < layouts.size(); ++k) {
      std::unique_ptr<File> file;
      FileStatus fs = files.open(key_path(k), OpenMode::create_trunc, file);
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "key file");
      Status status = KeyTree::build(*file, key_identity(k), h.generation, nullptr, 0);
      if (!status.ok()) return status;
    }
    std::uint8_t header[kStoreHeaderSize];
    auto write_new = [&](const std::string& p, const std::uint8_t* bytes,
                         std::size_t size) -> Status {
      std::unique_ptr<File> file;
      FileStatus fs = files.open(p, OpenMode::create_trunc, file);
      if (fs == FileStatus::ok) fs = file->write(0, {bytes, size});
      if (fs == FileStatus::ok) fs = file->sync();
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, p);
      return {};
    };
    if (has_memo()) {
      memo_h = h;
      memo_h.slot_size = def.memo_size + kSlotOverhead;
      memo_h.payload_size = def.memo_size;
      encode_header(StoreKind::memo, memo_h, header);
      Status status = write_new(memo_path(), header, kStoreHeaderSize);
      if (!status.ok()) return status;
    }
    {
      std::unique_ptr<File> file;
      FileStatus fs = files.open(log_path(), OpenMode::create_trunc, file);
      if (fs != FileStatus::ok) return file_error(fs, error::kIoError, "redo log");
      Status status = RedoLog::create(*file, h.identity);
      if (!status.ok()) return status;
    }
    // The data file appears last and whole: written under another name, then renamed.
    std::string temp = data_path() + ".TMP";
    encode_header(StoreKind::data, data_h, header);
    Status status = write_new(temp, header, kStoreHeaderSize);
    if (status.ok()) {
      FileStatus fs = files.rename(temp, data_path());
      if (fs == FileStatus::ok) fs = files.sync_directory(directory);
      if (fs != FileStatus::ok) status = file_error(fs, error::kIoError, def.name);
    }
    if (!status.ok()) {
      files.remove(temp);
      return status;
    }
    return {};
  }

  Status close_files() {
    Status result;
    if (batch) rollback();
    if (open && !failed) {
      if (keys_ok) {
        for (auto& tree : trees) {
          Status status = tree->flush(data_h.generation);
          if (!status.ok() && result.ok()) result = status;
        }
      }
      Status status = checkpoint();
      if (!status.ok() && result.ok()) result = status;
    }
    release_files();
    return result;
  }

  Status rollback() {
    log.cut_back(batch_start.log_end, batch_start.log_seq);
    data_h = batch_start.data_h;
    memo_h = batch_start.memo_h;
    batch = false;
    overlay.clear();
    std::vector<std::uint8_t>().swap(arena);
    drop_tails();
    // What the batch appended lies past the last commit; cut it off again.
    data_file->truncate(slot_offset(durable_highest + 1, data_h.slot_size));
    if (has_memo()) memo_file->truncate(slot_offset(durable_memo_highest + 1, memo_h.slot_size));
    current = 0;
    Status status = rebuild();
    if (!status.ok()) invalidate_keys();
    return status;
  }

  void restore_cache_sizes() {
    for (std::size_t k = 0; k < trees.size(); ++k) {
      Status status = trees[k]->cache().set_capacity(cache_pages[k]);
      if (!status.ok()) invalidate_keys();
    }
  }

  // --- checks and helpers of the operations ---

  // The common checks of the key operations; false with the error set when they fail.
  bool key_usable(int key) {
    if (!open) {
      last = Status::error(error::kFileNotOpen);
      return false;
    }
    if (key < 1 || key > static_cast<int>(def.keys.size())) {
      last = Status::error(error::kInvalidKey);
      return false;
    }
    if (!keys_ok) {
      last = Status::error(error::kRebuildKeys);
      return false;
    }
    return true;
  }

  void read_on(bool ahead) {
    last = {};
    if (!open) {
      last = Status::error(error::kFileNotOpen);
      return;
    }
    if (position_key == 0) {
      last = Status::error(error::kRecordNotAvailable, "no position in a key");
      return;
    }
    if (!keys_ok) {
      last = Status::error(error::kRebuildKeys);
      return;
    }
    std::size_t k = static_cast<std::size_t>(position_key - 1);
    std::array<std::uint8_t, kMaxEntry> entry;
    bool found = false;
    Status status = find(k, ahead ? forward : backward, entry.data(), found);
    if (status.ok() && !found) {
      // Past the end: a read the other way starts from this end.
      if (ahead) {
        set_bound_fill(backward, Bound::le, 0xFF);
      } else {
        set_bound_fill(forward, Bound::ge, 0x00);
      }
      last_read = LastRead::none;
      last = Status::error(error::kRecordNotAvailable);
      return;
    }
    if (status.ok())
      status = load(base::get_be32(entry.data() + layouts[k].value_size()), position_key - 1,
                    entry.data());
    if (!status.ok()) {
      if (status.code == error::kRebuildKeys) invalidate_keys();
      last = status;
      return;
    }
    std::size_t size = entry_size(k);
    set_bound(forward, Bound::gt, entry.data(), size);
    set_bound(backward, Bound::lt, entry.data(), size);
    std::memcpy(last_entry.data(), entry.data(), size);
    last_read = ahead ? LastRead::forward : LastRead::backward;
  }

  bool nothing_on(bool ahead) {
    if (!open || position_key == 0 || !keys_ok) return true;
    std::array<std::uint8_t, kMaxEntry> entry;
    bool found = false;
    Status status = find(static_cast<std::size_t>(position_key - 1), ahead ? forward : backward,
                         entry.data(), found);
    return !status.ok() || !found;
  }

  // Reads the current record's slot into old_slot; 33 when there is no live current record.
  Status read_current_slot() {
    if (current == 0 || current > data_h.highest)
      return Status::error(error::kRecordNotAvailable, "no current record");
    Status status = read_slot(Store::data, current, old_slot.data());
    if (status.ok() && slot_state(old_slot.data()) != SlotState::live)
      status = Status::error(error::kRecordNotAvailable, "the current record is deleted");
    return status;
  }

  bool writable() {
    last = {};
    if (!open) {
      last = Status::error(error::kFileNotOpen);
      return false;
    }
    if (failed) {
      last = Status::error(error::kIoError, "an earlier write failed; reopen the file");
      return false;
    }
    return true;
  }

  void clear_to(std::uint8_t text, std::int16_t short_value, std::int32_t long_value) {
    std::fill(record.begin(), record.end(), text);
    for (const FieldDef& field : def.fields) {
      std::uint8_t* p = record.data() + field.offset;
      switch (field.type) {
        case base::FieldType::text:
          std::memset(p, text, field.width);
          break;
        case base::FieldType::short_int:
          base::put_u16(p, static_cast<std::uint16_t>(short_value));
          break;
        case base::FieldType::long_int:
          base::put_u32(p, static_cast<std::uint32_t>(long_value));
          break;
      }
    }
    std::fill(memo.begin(), memo.end(), static_cast<char>(text));
  }
};

KeyedFile::KeyedFile(const FileDef& def, std::span<std::uint8_t> record, std::span<char> memo,
                     platform::FileSystem& files, std::string directory)
    : impl_(std::make_unique<Impl>(def, record, memo, files, std::move(directory))) {}

KeyedFile::~KeyedFile() {
  close();
}

const FileDef& KeyedFile::def() const {
  return impl_->def;
}
const std::string& KeyedFile::name() const {
  return impl_->def.name;
}
bool KeyedFile::is_open() const {
  return impl_->open;
}
int KeyedFile::error_code() const {
  return impl_->last.code;
}
std::string KeyedFile::error_text() const {
  return error_text_of(impl_->last.code, impl_->last.detail);
}
std::string KeyedFile::error_detail() const {
  return impl_->last.detail;
}
std::uint32_t KeyedFile::pointer() const {
  return impl_->current;
}
std::uint32_t KeyedFile::highest_record_number() const {
  return impl_->data_h.highest;
}
std::uint32_t KeyedFile::record_count() const {
  return impl_->data_h.count;
}
bool KeyedFile::in_batch() const {
  return impl_->batch;
}

void KeyedFile::open() {
  Impl& m = *impl_;
  m.last = {};
  if (m.open) {
    m.last = Status::error(error::kFileAlreadyOpen);
    return;
  }
  if (!valid_definition(m.def, m.record.size(), m.memo.size())) {
    m.last = Status::error(error::kInvalidDefinition);
    return;
  }
  Status status = m.open_files();
  if (!status.ok() && !m.open) m.release_files();
  m.last = status;
}

void KeyedFile::create() {
  Impl& m = *impl_;
  m.last = {};
  if (m.open) {
    m.last = Status::error(error::kFileAlreadyOpen);
    return;
  }
  if (!valid_definition(m.def, m.record.size(), m.memo.size())) {
    m.last = Status::error(error::kInvalidDefinition);
    return;
  }
  Status status = m.create_files();
  if (status.ok()) status = m.open_files();
  if (!status.ok()) m.release_files();
  m.last = status;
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

void KeyedFile::close() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open) return;
  m.last = m.close_files();
}

void KeyedFile::get(std::uint32_t record_number) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open) {
    m.last = Status::error(error::kFileNotOpen);
    return;
  }
  if (record_number == 0) {
    m.current = 0;
    return;
  }
  m.last = m.load(record_number, -1, nullptr);
}

void KeyedFile::get_by_key(int key) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  std::uint8_t* probe = m.entry_a.data();
  m.buffer_entry(k, 0, probe);
  std::array<std::uint8_t, kMaxEntry> found_entry;
  bool found = false;
  Status status = m.trees[k]->seek_next(probe, false, found_entry.data(), found);
  if (status.ok() &&
      (!found || std::memcmp(found_entry.data(), probe, m.layouts[k].value_size()) != 0)) {
    m.last = Status::error(error::kRecordNotFound);
    return;
  }
  if (status.ok())
    status = m.load(base::get_be32(found_entry.data() + m.layouts[k].value_size()), key - 1,
                    found_entry.data());
  if (status.code == error::kRebuildKeys) m.invalidate_keys();
  m.last = status;
}

void KeyedFile::set_start(int key) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  m.position_key = key;
  m.set_bound_fill(m.forward, Bound::ge, 0x00);
  m.set_bound_fill(m.backward, Bound::le, 0xFF);
  m.last_read = Impl::LastRead::none;
}

void KeyedFile::set_at(int key, std::uint32_t record_number) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  m.buffer_entry(k, record_number, m.entry_a.data());
  m.position_key = key;
  m.set_bound(m.forward, Bound::ge, m.entry_a.data(), m.entry_size(k));
  m.set_bound(m.backward, Bound::at_or_last, m.entry_a.data(), m.entry_size(k));
  m.last_read = Impl::LastRead::none;
}

void KeyedFile::next() {
  impl_->read_on(true);
}
void KeyedFile::previous() {
  impl_->read_on(false);
}
bool KeyedFile::eof() const {
  return impl_->nothing_on(true);
}
bool KeyedFile::bof() const {
  return impl_->nothing_on(false);
}

void KeyedFile::skip_back() {
  Impl& m = *impl_;
  m.last = {};
  if (m.position_key == 0) return;
  std::size_t size = m.entry_size(static_cast<std::size_t>(m.position_key - 1));
  if (m.last_read == Impl::LastRead::forward) {
    m.set_bound(m.forward, Bound::ge, m.last_entry.data(), size);
    m.set_bound(m.backward, Bound::lt, m.last_entry.data(), size);
  } else if (m.last_read == Impl::LastRead::backward) {
    m.set_bound(m.backward, Bound::le, m.last_entry.data(), size);
    m.set_bound(m.forward, Bound::gt, m.last_entry.data(), size);
  }
  m.last_read = Impl::LastRead::none;
}

void KeyedFile::add() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t n = 0;
  std::uint32_t memo_slot = 0;
  Status status = m.allocate(Store::data, n);
  if (status.ok() && !m.memo_blank()) {
    status = m.allocate(Store::memo, memo_slot);
    if (status.ok()) {
      encode_slot(SlotState::live, n, reinterpret_cast<const std::uint8_t*>(m.memo.data()),
                  m.memo_h.slot_size, m.new_memo.data());
      staged[count++] = {Store::memo, memo_slot, m.new_memo.data()};
    }
  }
  if (status.ok()) {
    encode_slot(SlotState::live, memo_slot, m.record.data(), m.data_h.slot_size, m.new_slot.data());
    staged[count++] = {Store::data, n, m.new_slot.data()};
    m.bump_generation_for_keys();
    status = m.save(staged, count);
  }
  if (!status.ok()) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.current = n;
  m.update_keys(n, nullptr, m.record.data());
}

void KeyedFile::put() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  std::uint32_t n = m.current;
  Status status = m.read_current_slot();
  if (!status.ok()) {
    m.last = status;
    return;
  }
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t old_link = m.has_memo() ? slot_link(m.old_slot.data()) : 0;
  std::uint32_t link = 0;
  bool blank = m.memo_blank();
  if (!blank) {
    link = old_link;
    if (link == 0) status = m.allocate(Store::memo, link);
    if (status.ok()) {
      encode_slot(SlotState::live, n, reinterpret_cast<const std::uint8_t*>(m.memo.data()),
                  m.memo_h.slot_size, m.new_memo.data());
      staged[count++] = {Store::memo, link, m.new_memo.data()};
    }
  } else if (old_link != 0) {
    m.release(Store::memo, old_link, m.new_memo.data());
    staged[count++] = {Store::memo, old_link, m.new_memo.data()};
  }
  if (status.ok()) {
    encode_slot(SlotState::live, link, m.record.data(), m.data_h.slot_size, m.new_slot.data());
    staged[count++] = {Store::data, n, m.new_slot.data()};
    m.bump_generation_for_keys();
    status = m.save(staged, count);
  }
  if (!status.ok()) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.update_keys(n, slot_payload(m.old_slot.data()), m.record.data());
}

void KeyedFile::remove() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  std::uint32_t n = m.current;
  Status status = m.read_current_slot();
  if (!status.ok()) {
    m.last = status;
    return;
  }
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t link = m.has_memo() ? slot_link(m.old_slot.data()) : 0;
  if (link != 0) {
    m.release(Store::memo, link, m.new_memo.data());
    staged[count++] = {Store::memo, link, m.new_memo.data()};
  }
  m.release(Store::data, n, m.new_slot.data());
  staged[count++] = {Store::data, n, m.new_slot.data()};
  m.bump_generation_for_keys();
  status = m.save(staged, count);
  if (!status.ok()) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.current = 0;
  m.update_keys(n, slot_payload(m.old_slot.data()), nullptr);
}

void KeyedFile::clear_blank() {
  impl_->clear_to(' ', 0, 0);
}
void KeyedFile::clear_lowest() {
  impl_->clear_to(0x00, base::kLowestShort, base::kLowestLong);
}
void KeyedFile::clear_highest() {
  impl_->clear_to(0xFF, base::kHighestShort, base::kHighestLong);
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
  if (!m.batch) {
    Status status = m.trees[k]->cache().set_capacity(kDefaultCachePages);
    if (!status.ok()) {
      m.invalidate_keys();
      m.last = status;
    }
  }
}

void KeyedFile::begin_batch() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  if (m.batch) {
    m.last = Status::error(error::kInvalidRequest, "a batch is already open");
    return;
  }
  if (m.keys_ok && m.data_h.generation == m.keys_generation) {
    ++m.data_h.generation;
    Status status = m.commit_state();
    if (!status.ok()) {
      --m.data_h.generation;
      m.last = status;
      return;
    }
  }
  m.batch_start = {m.data_h, m.memo_h, m.log.end(), m.log.next_seq()};
  m.batch = true;
  m.batch_error = {};
  m.batch_appended = false;
  for (auto& tree : m.trees) tree->cache().set_capacity(kBatchCachePages);
}

void KeyedFile::commit_batch() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open || !m.batch) {
    m.last = Status::error(error::kInvalidRequest, "no batch is open");
    return;
  }
  // New slots were written in place; they must be on disk before the commit names them.
  Status status = m.batch_error;
  if (status.ok()) status = m.flush_tail(Store::data);
  if (status.ok() && m.has_memo()) status = m.flush_tail(Store::memo);
  if (status.ok() && m.batch_appended) {
    FileStatus fs = m.data_file->sync();
    if (fs == FileStatus::ok && m.has_memo()) fs = m.memo_file->sync();
    if (fs != FileStatus::ok) status = file_error(fs, error::kIoError, "batch");
  }
  if (status.ok()) status = m.commit_state();
  if (!status.ok()) {
    m.rollback();
    m.last = status;
    return;
  }
  m.durable_highest = m.data_h.highest;
  m.durable_memo_highest = m.memo_h.highest;
  // The changed old slots, in file order.
  std::vector<std::pair<std::uint64_t, std::size_t>> changed(m.overlay.begin(), m.overlay.end());
  std::sort(changed.begin(), changed.end());
  m.batch = false;
  for (const auto& [key, offset] : changed) {
    auto store = static_cast<Store>(key >> 32);
    status = m.write_slot(store, static_cast<std::uint32_t>(key), m.arena.data() + offset);
    if (!status.ok()) {
      m.failed = true;
      break;
    }
  }
  m.overlay.clear();
  std::vector<std::uint8_t>().swap(m.arena);
  m.restore_cache_sizes();
  if (status.ok() && m.log.end() >= kCheckpointLogBytes) m.checkpoint();
  m.last = status;
}

void KeyedFile::rollback_batch() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open || !m.batch) {
    m.last = Status::error(error::kInvalidRequest, "no batch is open");
    return;
  }
  m.last = m.rollback();
}

}  // namespace kithly::store
