#include "store/committed_pass.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/key_layout.h"
#include "store/keyed_file.h"
#include "store/store_format.h"

namespace kithly::store {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

namespace {

// What a read of the redo log found: enough to tell whether a save was committed between two
// reads of it.
struct LogRead {
  LogState state;
  bool found = false;
  std::uint32_t images = 0;
  std::uint32_t digest = 0;  // of every committed image, in order
};

// The digest catches a save that leaves the counters alone, such as one that rewrites a record in
// place.
bool same_log(const LogRead& a, const LogRead& b) {
  const LogState& s = a.state;
  const LogState& t = b.state;
  return a.found == b.found && a.images == b.images && a.digest == b.digest &&
         s.generation == t.generation && s.highest == t.highest && s.count == t.count &&
         s.free_head == t.free_head && s.memo_highest == t.memo_highest &&
         s.memo_count == t.memo_count && s.memo_free_head == t.memo_free_head;
}

// Slots 1..highest that the file holds, whatever the header says.
std::uint32_t slots_in(File& file, std::uint32_t slot_size, std::uint32_t highest) {
  std::uint64_t size = 0;
  // The size test also keeps the subtraction below from wrapping around. A partial slot at the end
  // is not counted: 250 bytes after the header with slots of 100 give 2.
  if (file.size(size) != FileStatus::ok || size < kStoreHeaderSize) return 0;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(highest, (size - kStoreHeaderSize) / slot_size));
}

// What a pass reports when the files change under it and no pass after it settles.
Status kept_changing(const FileDef& def) {
  return Status::error(error::kIoError, def.name + " kept changing while it was read");
}

class Pass {
 public:
  // Keys count from 1, so key 2 uses def.keys[1]; 0 leaves layout_ empty and the records go by
  // number. A key above 0 must exist in the definition.
  Pass(platform::FileSystem& files, const std::string& directory, const FileDef& def, int key,
       std::uint64_t kept_bytes, CommittedOrder& out)
      : files_(files),
        directory_(directory),
        def_(def),
        layout_(key > 0 ? std::optional<KeyLayout>(std::in_place, def, def.keys[key - 1])
                        : std::nullopt),
        kept_bytes_(kept_bytes),
        out_(out) {}

  Status run(bool& settled, Status& unsettled) {
    settled = false;
    unsettled = kept_changing(def_);
    out_ = CommittedOrder{};
    FileStatus fs = files_.open(path(def_.name), OpenMode::read_only_unmapped, out_.data);
    if (fs != FileStatus::ok)
      return Status::error(code_for(fs, error::kFileNotFound), path(def_.name));
    if (def_.memo_size > 0) {
      fs = files_.open(path(memo_file_name(def_.name)), OpenMode::read_only_unmapped, out_.memo);
      if (fs != FileStatus::ok)
        return Status::error(code_for(fs, error::kMemoNotFound), path(memo_file_name(def_.name)));
    }
    std::uint8_t first[kStoreHeaderSize];
    StoreHeader data_h;
    bool whole = false;
    Status status = header(*out_.data, StoreKind::data, first, data_h, whole, unsettled);
    if (!status.ok() || !whole) return status;
    if (data_h.payload_size != def_.record_size || data_h.memo_size != def_.memo_size)
      return Status::error(error::kDataFileDamaged, "data file has another record layout");
    StoreHeader memo_h;
    memo_h.slot_size = def_.memo_size + kSlotOverhead;
    if (out_.memo) {
      std::uint8_t memo_bytes[kStoreHeaderSize];
      status = header(*out_.memo, StoreKind::memo, memo_bytes, memo_h, whole, unsettled);
      if (!status.ok() || !whole) return status;
      if (memo_h.identity != data_h.identity || memo_h.payload_size != def_.memo_size)
        return Status::error(error::kMemoFileDamaged, "memo file of another data file");
    }
    out_.slot_size[0] = data_h.slot_size;
    out_.slot_size[1] = memo_h.slot_size;

    LogRead before;
    status = read_log(data_h, memo_h, &out_.logged, before);
    if (!status.ok()) return status;
    const std::uint32_t highest = before.found ? before.state.highest : data_h.highest;
    const std::uint32_t data_slots = slots_in(*out_.data, out_.slot_size[0], highest);
    const std::uint32_t memo_slots =
        out_.memo ? slots_in(*out_.memo, out_.slot_size[1],
                             before.found ? before.state.memo_highest : memo_h.highest)
                  : 0;
    const std::uint64_t data_bytes = std::uint64_t{data_slots} * out_.slot_size[0];
    const std::uint64_t memo_bytes = std::uint64_t{memo_slots} * out_.slot_size[1];
    hold_ = data_bytes + memo_bytes <= kept_bytes_;
    if (hold_) {
      out_.held[0].bytes = std::make_unique_for_overwrite<std::uint8_t[]>(data_bytes);
      out_.held[1].bytes = std::make_unique_for_overwrite<std::uint8_t[]>(memo_bytes);
    }
    status = read_slots(data_slots, memo_slots, highest);
    if (!status.ok()) return status;

    LogRead after;
    status = read_log(data_h, memo_h, nullptr, after);
    if (!status.ok()) return status;
    std::uint8_t last[kStoreHeaderSize];
    StoreHeader last_h;
    status = header(*out_.data, StoreKind::data, last, last_h, whole, unsettled);
    if (!status.ok() || !whole) return status;
    // A checkpoint between changes the header, a save committed between the log.
    if (std::memcmp(first, last, kStoreHeaderSize) != 0 || !same_log(before, after)) return {};
    sort();
    settled = true;
    return {};
  }

 private:
  std::string path(const std::string& name) const { return platform::join_path(directory_, name); }

  // A header caught while a checkpoint rewrites it is not `whole`, and the pass is made again.
  Status header(File& file, StoreKind kind, std::uint8_t* bytes, StoreHeader& h, bool& whole,
                Status& unsettled) {
    whole = false;
    std::size_t got = 0;
    FileStatus fs = file.read(0, std::span<std::uint8_t>(bytes, kStoreHeaderSize), got);
    if (fs != FileStatus::ok)
      return Status::error(code_for(fs, error::kIoError), "reading a header");
    std::string why;
    if (got < kStoreHeaderSize) why = "file is shorter than its header";
    HeaderRead read =
        got == kStoreHeaderSize ? decode_header(kind, bytes, h, why) : HeaderRead::damaged;
    if (read == HeaderRead::newer_version)
      return Status::error(error::kNewerVersion,
                           kind == StoreKind::data ? def_.name : memo_file_name(def_.name));
    whole = read == HeaderRead::whole;
    if (!whole)
      unsettled = Status::error(
          kind == StoreKind::data ? error::kDataFileDamaged : error::kMemoFileDamaged, why);
    return {};
  }

  Status read_log(const StoreHeader& data_h, const StoreHeader& memo_h, LoggedSlots* images,
                  LogRead& read) {
    std::unique_ptr<File> file;
    FileStatus fs = files_.open(path(log_file_name(def_.name)), OpenMode::read_only, file);
    if (fs == FileStatus::not_found) return {};
    if (fs != FileStatus::ok)
      return Status::error(code_for(fs, error::kIoError), path(log_file_name(def_.name)));
    // Waits while the program writes an entry and learns whether it was synced (see the
    // program's save); a file system without such locks is read as it is.
    if (file->record_lock(platform::LockKind::shared) == FileStatus::locked)
      return Status::error(error::kAccessDenied, log_file_name(def_.name) + " is being written");
    if (RedoLog::holds_nothing(*file)) return {};
    RedoLog log;
    Status status = log.attach(file.get(), data_h.identity, data_h.checkpoints);
    if (status.code == error::kDataFileDamaged)
      return Status::error(error::kLogDamaged, log_file_name(def_.name));
    if (status.code == error::kNewerVersion)
      return Status::error(error::kNewerVersion, log_file_name(def_.name));
    if (!status.ok()) return status;
    LogReach reach;
    status = file_reach(*out_.data, out_.slot_size[0], data_h.highest, reach.slots[0]);
    if (status.ok() && out_.memo)
      status = file_reach(*out_.memo, out_.slot_size[1], memo_h.highest, reach.slots[1]);
    if (!status.ok()) return status;
    status = log.recover(
        out_.slot_size[0], out_.memo ? out_.slot_size[1] : 0, reach,
        [&](const LogImage& logged) {
          std::uint8_t where[5] = {static_cast<std::uint8_t>(logged.store)};
          base::put_u32(where + 1, logged.slot);
          read.digest =
              base::crc32c(logged.bytes, logged.size, base::crc32c(where, 5, read.digest));
          ++read.images;
          if (images != nullptr)
            (*images)[logged_key(logged.store, logged.slot)].assign(logged.bytes,
                                                                    logged.bytes + logged.size);
          return Status{};
        },
        read.state, read.found);
    if (status.code == error::kLogDamaged)
      return Status::error(error::kLogDamaged, log_file_name(def_.name));
    return status;
  }

  // `data_slots` of records 1..highest and `memo_slots` memos are in the files.
  Status read_slots(std::uint32_t data_slots, std::uint32_t memo_slots, std::uint32_t highest) {
    const std::size_t value_size = layout_ ? layout_->value_size() : 0;
    out_.entry_size = 1 + value_size + 8;
    out_.entries.reserve(std::size_t{data_slots} * out_.entry_size);
    Status status = scan_slots(
        {out_.data.get(), out_.slot_size[0], data_slots, hold_ ? &out_.held[0] : nullptr},
        {out_.memo.get(), out_.slot_size[1], memo_slots, hold_ ? &out_.held[1] : nullptr},
        out_.logged, {},
        [&](const ScannedSlot& slot) {
          if (!slot.whole) return;
          const std::size_t at = out_.entries.size();
          out_.entries.resize(at + out_.entry_size);
          std::uint8_t* e = out_.entries.data() + at;
          e[0] = layout_ && layout_->make_value(slot_payload(slot.bytes), e + 1) ? 0 : 1;
          if (e[0] != 0) std::fill(e + 1, e + 1 + value_size, std::uint8_t{0});
          base::put_be32(e + 1 + value_size, slot.number);
          base::put_u32(e + 5 + value_size,
                        record_fingerprint(base::get_u32(slot.bytes), slot.memo_crc));
        },
        out_.found);
    if (data_slots < highest) {
      out_.found.first_missing = data_slots + 1;
      out_.found.last_missing = highest;
    }
    return status;
  }

  void sort() {
    // Leaves out the fingerprint, which says nothing about order. The record number is part of
    // what is compared and differs between entries, so equal key values come out by record number
    // and no two entries tie.
    const std::size_t compared = out_.entry_size - 4;
    const std::uint8_t* entries = out_.entries.data();
    const std::size_t size = out_.entry_size;
    out_.order.resize(out_.entries.size() / size);
    // Entry numbers are sorted in place of the entries, whose size is known only at run time.
    std::iota(out_.order.begin(), out_.order.end(), 0u);
    std::sort(out_.order.begin(), out_.order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::memcmp(entries + std::size_t{a} * size, entries + std::size_t{b} * size,
                         compared) < 0;
    });
  }

  platform::FileSystem& files_;
  const std::string& directory_;
  const FileDef& def_;
  std::optional<KeyLayout> layout_;  // none: every record by its number
  std::uint64_t kept_bytes_;
  CommittedOrder& out_;
  bool hold_ = false;
};

}  // namespace

// Writing both checksums to fixed places before the final checksum makes a change in either one
// count, and keeps the data slot's apart from the memo's.
std::uint32_t record_fingerprint(std::uint32_t data_crc, std::uint32_t memo_crc) {
  std::uint8_t both[8];
  base::put_u32(both, data_crc);
  base::put_u32(both + 4, memo_crc);
  return base::crc32c(both, sizeof both);
}

// Counted from the end, so the length of the key value does not matter: in a 19-byte entry the
// number starts at 11.
std::uint32_t CommittedOrder::record_of(const std::uint8_t* entry) const {
  return base::get_be32(entry + entry_size - 8);
}

std::uint32_t CommittedOrder::fingerprint_of(const std::uint8_t* entry) const {
  return base::get_u32(entry + entry_size - 4);
}

Status CommittedOrder::slot(Store store, std::uint32_t n, std::vector<std::uint8_t>& buffer,
                            const std::uint8_t*& out, bool& reread) const {
  out = nullptr;
  reread = false;
  auto it = logged.find(logged_key(store, n));
  if (it != logged.end()) {
    out = it->second.data();
    return {};
  }
  File* file = store == Store::data ? data.get() : memo.get();
  const std::uint32_t size = slot_size[static_cast<int>(store)];
  if (file == nullptr || n == 0) return {};
  const KeptSlots& kept = held[static_cast<int>(store)];
  if (std::uint64_t{n} * size <= kept.size) {
    out = kept.bytes.get() + std::size_t{n - 1} * size;
    return {};
  }
  buffer.resize(size);
  reread = true;
  std::size_t got = 0;
  FileStatus fs = file->read(slot_offset(n, size), buffer, got);
  if (fs != FileStatus::ok) return Status::error(code_for(fs, error::kIoError), "reading");
  if (got == size) out = buffer.data();
  return {};
}

Status committed_pass(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      int key, std::uint64_t kept_bytes, CommittedOrder& out, bool& settled,
                      Status& unsettled) {
  // A fresh Pass for each call, so nothing but the caller's arguments links one attempt to the
  // next.
  return Pass(files, directory, def, key, kept_bytes, out).run(settled, unsettled);
}

// Checkpoints come at most once per few megabytes of saves, so a pass seldom has to be made
// again.
constexpr int kMostPasses = 64;

Status settled_committed_pass(platform::FileSystem& files, const std::string& directory,
                              const FileDef& def, int key, std::uint64_t kept_bytes,
                              CommittedOrder& out, int& passes) {
  // Also what a call with no passes left reports: a read that keeps coming back for another
  // pass has seen the files change under every one.
  Status unsettled = kept_changing(def);
  while (passes < kMostPasses) {
    ++passes;
    bool settled = false;
    Status status = committed_pass(files, directory, def, key, kept_bytes, out, settled, unsettled);
    if (!status.ok() || settled) return status;
  }
  return unsettled;
}

Status read_entry(const CommittedOrder& order, const std::uint8_t* entry,
                  std::span<std::uint8_t> record, std::span<char> memo, SlotBuffers& buffers,
                  bool& moved) {
  const std::uint32_t data_size = order.slot_size[0];
  const std::uint32_t memo_size = order.slot_size[1];
  const std::uint8_t* data = nullptr;
  bool data_reread = false;
  Status status = order.slot(Store::data, order.record_of(entry), buffers.data, data, data_reread);
  if (!status.ok()) return status;
  // Images and kept bytes are the pass's own; only a slot read again may have changed.
  moved = data == nullptr || (data_reread && !slot_valid(data, data_size));
  const std::uint32_t link = moved ? 0 : slot_link(data);
  const std::uint8_t* text = nullptr;
  bool text_reread = false;
  if (link != 0) {
    status = order.slot(Store::memo, link, buffers.memo, text, text_reread);
    if (!status.ok()) return status;
    moved = text == nullptr || (text_reread && !slot_valid(text, memo_size));
  }
  if (moved || ((data_reread || text_reread) &&
                record_fingerprint(base::get_u32(data), text ? base::get_u32(text) : 0) !=
                    order.fingerprint_of(entry))) {
    moved = true;
    return {};
  }
  std::memcpy(record.data(), slot_payload(data),
              std::min<std::size_t>(record.size(), data_size - kSlotOverhead));
  if (text != nullptr)
    std::memcpy(memo.data(), slot_payload(text),
                std::min<std::size_t>(memo.size(), memo_size - kSlotOverhead));
  else
    std::fill(memo.begin(), memo.end(), ' ');
  return {};
}

}  // namespace kithly::store
