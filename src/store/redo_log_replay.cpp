#include <algorithm>
#include <optional>
#include <utility>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/keyed_file.h"
#include "store/redo_log.h"
#include "store/redo_log_layout.h"
#include "store/store_format.h"

// Reading the log back: the chain of whole entries from the start of the round, and the
// committed saves in it. A made log is mostly old rounds, so it is read only as far as the
// chain reaches.
namespace kithly::store {

using platform::FileStatus;
using namespace redo_layout;

namespace {

// The bytes after the header, read from the file as the entries need them, from those
// read with the header on.
class LogBytes {
 public:
  LogBytes(platform::File& file, std::vector<std::uint8_t> opening)
      : file_(file), bytes_(std::move(opening)) {
    bytes_.erase(bytes_.begin(),
                 bytes_.begin() + std::min<std::size_t>(bytes_.size(), RedoLog::kHeaderSize));
  }

  FileStatus open() {
    FileStatus status = file_.known_size(size_);
    available_ = size_ > RedoLog::kHeaderSize ? size_ - RedoLog::kHeaderSize : 0;
    if (bytes_.size() > available_) bytes_.resize(available_);
    return status;
  }
  // Makes bytes [0, end) readable; `there` is false when the file ends before.
  FileStatus have(std::uint64_t end, bool& there) {
    there = end <= available_;
    if (!there || end <= bytes_.size()) return FileStatus::ok;
    std::uint64_t want =
        std::min(available_,
                 std::max<std::uint64_t>(end, std::max(2 * bytes_.size(), RedoLog::kOpeningRead)));
    std::size_t from = bytes_.size();
    bytes_.resize(want);
    std::size_t got = 0;
    FileStatus status =
        file_.read(RedoLog::kHeaderSize + from, {bytes_.data() + from, bytes_.size() - from}, got);
    bytes_.resize(from + got);
    there = end <= bytes_.size();
    return status;
  }
  const std::uint8_t* at(std::size_t pos) const { return bytes_.data() + pos; }
  std::uint64_t available() const { return available_; }

 private:
  platform::File& file_;
  std::uint64_t size_ = 0;
  std::uint64_t available_ = 0;
  std::vector<std::uint8_t> bytes_;
};

struct Entry {
  std::size_t pos = 0;
  std::uint32_t length = 0;
  std::uint64_t seq = 0;
  std::uint32_t round = 0;
  std::uint32_t link = 0;
  std::uint32_t check = 0;  // the checksum it ends with
  bool commit = false;
};

class ChainReader {
 public:
  ChainReader(LogBytes& bytes, std::uint32_t version, std::uint32_t data_slot,
              std::uint32_t memo_slot)
      : bytes_(bytes),
        head_(version == kVersion ? kEntryHead : kAppendedEntryHead),
        rounds_(version == kVersion),
        data_slot_(data_slot),
        memo_slot_(memo_slot) {}

  std::size_t head() const { return head_; }

  // The fields of the entry at `pos` as they stand, when its length fits the file.
  FileStatus peek(std::size_t pos, std::optional<Entry>& out) {
    out.reset();
    bool there = false;
    FileStatus status = bytes_.have(pos + head_ + 4, there);
    if (status != FileStatus::ok || !there) return status;
    const std::uint8_t* e = bytes_.at(pos);
    std::uint32_t length = base::get_u32(e + kLengthAt);
    if (base::get_u32(e) != kEntryMagic || length < head_ + 4 || length > bytes_.available() - pos)
      return FileStatus::ok;
    status = bytes_.have(pos + length, there);
    if (status != FileStatus::ok || !there) return status;
    e = bytes_.at(pos);
    Entry entry;
    entry.pos = pos;
    entry.length = length;
    entry.seq = base::get_u64(e + kSeqAt);
    entry.round = rounds_ ? base::get_u32(e + kRoundAt) : 0;
    entry.link = rounds_ ? base::get_u32(e + kLinkAt) : 0;
    entry.check = base::get_u32(e + length - 4);
    entry.commit = (base::get_u32(e + kFlagsAt) & kCommit) != 0;
    out = entry;
    return FileStatus::ok;
  }

  // True when the entry is as its writer left it: its checksum holds, and its images fill
  // it exactly (whether they lie within the files is check_reach's to say).
  bool whole(const Entry& entry) const {
    const std::uint8_t* e = bytes_.at(entry.pos);
    std::uint32_t length = entry.length;
    if (entry.check != base::crc32c(e, length - 4)) return false;
    std::uint32_t count = base::get_u32(e + kCountAt);
    std::size_t at = head_;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at + kImageHead > length - 4) return false;
      std::uint8_t store = e[at];
      std::uint32_t slot_size = store == 0 ? data_slot_ : memo_slot_;
      std::uint32_t slot = base::get_u32(e + at + 4);
      if (store > 1 || slot_size == 0 || slot == 0 || at + kImageHead + slot_size > length - 4)
        return false;
      at += kImageHead + slot_size;
    }
    return at == length - 4;
  }

  // True when `next` carries on the chain after `last` (none: it opens the round).
  bool follows(const Entry* last, const Entry& next, std::uint32_t round) const {
    if (!rounds_) return last == nullptr || next.seq == last->seq + 1;
    if (next.round != round) return false;
    if (last == nullptr) return next.link == 0;
    return next.link == last->check && next.seq > last->seq;
  }

 private:
  LogBytes& bytes_;
  std::size_t head_;
  bool rounds_;
  std::uint32_t data_slot_;
  std::uint32_t memo_slot_;
};

// After the chain stopped at `broken`, an entry that is not whole: true when the entry
// written right after it is there, whole, and leads on to a commit. Then saves that were
// committed would be lost with it, and the log is damaged rather than unfinished.
FileStatus commits_after(ChainReader& reader, const Entry& broken, std::uint32_t round, bool rounds,
                         bool& found) {
  found = false;
  std::optional<Entry> next;
  FileStatus status = reader.peek(broken.pos + broken.length, next);
  if (status != FileStatus::ok || !next || !reader.whole(*next) || next->seq != broken.seq + 1 ||
      (rounds && (next->round != round || next->link != broken.check)))
    return status;
  Entry last = *next;
  for (;;) {
    if (last.commit) {
      found = true;
      return FileStatus::ok;
    }
    status = reader.peek(last.pos + last.length, next);
    if (status != FileStatus::ok || !next || !reader.whole(*next) ||
        !reader.follows(&last, *next, round))
      return status;
    last = *next;
  }
}

// Checks that each committed entry names only slots the files can hold: those of `reach`,
// and one more for each image an entry holds of that file, as a save that adds a record
// logs it; a batch's other new slots are in the file before its commit. An entry whose
// checksum holds and that names slots past that is damage, never replayed, since writing
// its images could grow a file without bound.
Status check_reach(const std::vector<Entry>& chain, std::size_t committed, const LogBytes& bytes,
                   std::size_t head, std::uint32_t data_slot, std::uint32_t memo_slot,
                   LogReach reach) {
  for (std::size_t i = 0; i < committed; ++i) {
    const std::uint8_t* e = bytes.at(chain[i].pos);
    const LogState state = get_state(e + kStateAt);
    const std::uint32_t own[2] = {state.highest, state.memo_highest};
    std::uint32_t top[2] = {own[0], own[1]};
    std::uint64_t limit[2] = {reach.slots[0], reach.slots[1]};
    const std::uint32_t count = base::get_u32(e + kCountAt);
    std::size_t at = head;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint8_t store = e[at];
      top[store] = std::max(top[store], base::get_u32(e + at + 4));
      ++limit[store];
      at += kImageHead + (store == 0 ? data_slot : memo_slot);
    }
    for (int s = 0; s < 2; ++s) {
      const std::uint64_t allowed = std::min<std::uint64_t>(own[s], limit[s]);
      if (top[s] > allowed)
        return Status::error(error::kLogDamaged, "redo log entry " + std::to_string(i + 1) +
                                                     " names " + (s == 0 ? "record " : "memo ") +
                                                     std::to_string(top[s]) + " where at most " +
                                                     std::to_string(allowed) + " can be");
      reach.slots[s] = std::max(reach.slots[s], own[s]);
    }
  }
  return {};
}

}  // namespace

Status file_reach(platform::File& file, std::uint32_t slot_size, std::uint32_t counted,
                  std::uint32_t& out) {
  out = counted;
  std::uint64_t size = 0;
  FileStatus status = file.known_size(size);
  if (status != FileStatus::ok)
    return Status::error(code_for(status, error::kIoError), "file size");
  if (slot_size > 0 && size > kStoreHeaderSize)
    out = static_cast<std::uint32_t>(
        std::max<std::uint64_t>(counted, (size - kStoreHeaderSize) / slot_size));
  return {};
}

Status RedoLog::recover(std::uint32_t data_slot_size, std::uint32_t memo_slot_size,
                        const LogReach& reach, const std::function<Status(const LogImage&)>& apply,
                        LogState& state, bool& found) {
  found = false;
  LogBytes bytes(*file_, std::move(opening_));
  opening_.clear();
  ChainReader reader(bytes, version_, data_slot_size, memo_slot_size);
  FileStatus status = bytes.open();
  std::vector<Entry> chain;
  std::optional<Entry> next;
  std::size_t pos = 0;
  while (status == FileStatus::ok) {
    status = reader.peek(pos, next);
    if (status != FileStatus::ok || !next) break;
    bool whole = reader.whole(*next);
    const Entry* last = chain.empty() ? nullptr : &chain.back();
    if (!whole && reader.follows(last, *next, round_)) {
      bool damaged = false;
      status = commits_after(reader, *next, round_, version_ == kVersion, damaged);
      if (status == FileStatus::ok && damaged)
        return Status::error(error::kLogDamaged, "redo log entry " +
                                                     std::to_string(chain.size() + 1) +
                                                     " is damaged, and committed saves follow it");
    }
    if (!whole || !reader.follows(last, *next, round_)) break;
    chain.push_back(*next);
    pos += next->length;
  }
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");

  std::size_t committed = 0;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (chain[i].commit) committed = i + 1;
  Status within =
      check_reach(chain, committed, bytes, reader.head(), data_slot_size, memo_slot_size, reach);
  if (!within.ok()) return within;
  for (std::size_t i = 0; i < committed; ++i) {
    const std::uint8_t* e = bytes.at(chain[i].pos);
    std::uint32_t count = base::get_u32(e + kCountAt);
    std::size_t at = reader.head();
    for (std::uint32_t k = 0; k < count; ++k) {
      auto store = static_cast<Store>(e[at]);
      std::uint32_t slot_size = store == Store::data ? data_slot_size : memo_slot_size;
      Status applied = apply({store, base::get_u32(e + at + 4), e + at + kImageHead, slot_size});
      if (!applied.ok()) return applied;
      at += kImageHead + slot_size;
    }
    if (chain[i].commit) {
      state = get_state(e + kStateAt);
      found = true;
    }
  }
  written_end_ = touched_end_ = kHeaderSize + pos;
  link_ = chain.empty() ? 0 : chain.back().check;
  buffer_.clear();
  entry_open_ = false;
  return {};
}

}  // namespace kithly::store
