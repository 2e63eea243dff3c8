#include "store/redo_log.h"

#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/keyed_file.h"

namespace kithly::store {
namespace {

using platform::FileStatus;

constexpr char kMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'J', 'N'};
constexpr std::uint32_t kEntryMagic = 0x52544E45;  // "ENTR"
constexpr std::size_t kEntryHead = 56;
constexpr std::size_t kImageHead = 8;
constexpr std::uint32_t kCommit = 1;

void put_state(std::uint8_t* p, const LogState& s) {
  base::put_u64(p, s.generation);
  base::put_u32(p + 8, s.highest);
  base::put_u32(p + 12, s.count);
  base::put_u32(p + 16, s.free_head);
  base::put_u32(p + 20, s.memo_highest);
  base::put_u32(p + 24, s.memo_count);
  base::put_u32(p + 28, s.memo_free_head);
}

LogState get_state(const std::uint8_t* p) {
  return {base::get_u64(p),      base::get_u32(p + 8),  base::get_u32(p + 12),
          base::get_u32(p + 16), base::get_u32(p + 20), base::get_u32(p + 24),
          base::get_u32(p + 28)};
}

}  // namespace

Status RedoLog::create(platform::File& file, std::uint64_t identity) {
  std::uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kMagic, 8);
  base::put_u32(header + 8, 1);
  base::put_u64(header + 16, identity);
  base::put_u32(header + 60, base::crc32c(header, 60));
  FileStatus status = file.write(0, header);
  if (status == FileStatus::ok) status = file.truncate(kHeaderSize);
  if (status == FileStatus::ok) status = file.sync();
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  return {};
}

namespace {

bool header_whole(const std::uint8_t* header, std::size_t got) {
  return got >= RedoLog::kHeaderSize && std::memcmp(header, kMagic, 8) == 0 &&
         base::get_u32(header + 60) == base::crc32c(header, 60) && base::get_u32(header + 8) == 1;
}

}  // namespace

bool RedoLog::holds_nothing(platform::File& file) {
  std::uint64_t size = 0;
  if (file.size(size) != FileStatus::ok || size > kHeaderSize) return false;
  std::uint8_t header[kHeaderSize];
  std::size_t got = 0;
  if (file.read(0, header, got) != FileStatus::ok) return false;
  return !header_whole(header, got);
}

Status RedoLog::attach(platform::File* file, std::uint64_t identity) {
  file_ = file;
  std::uint8_t header[kHeaderSize];
  std::size_t got = 0;
  FileStatus status = file->read(0, header, got);
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  if (!header_whole(header, got))
    return Status::error(error::kDataFileDamaged, "redo log header is damaged");
  if (base::get_u64(header + 16) != identity)
    return Status::error(error::kDataFileDamaged, "redo log belongs to another data file");
  written_end_ = kHeaderSize;
  buffer_.clear();
  return {};
}

Status RedoLog::recover(std::uint32_t data_slot_size, std::uint32_t memo_slot_size,
                        const std::function<Status(const LogImage&)>& apply, LogState& state,
                        bool& found) {
  found = false;
  std::uint64_t size = 0;
  FileStatus status = file_->size(size);
  std::vector<std::uint8_t> bytes;
  if (status == FileStatus::ok && size > kHeaderSize) {
    bytes.resize(size - kHeaderSize);
    std::size_t got = 0;
    status = file_->read(kHeaderSize, bytes, got);
    bytes.resize(got);
  }
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");

  // First pass: how far the chain of intact, consecutive entries reaches, and where its
  // last commit ends.
  std::size_t pos = 0;
  std::size_t committed_end = 0;
  std::uint64_t seq = 0;
  std::uint64_t committed_seq = 0;
  while (bytes.size() - pos >= kEntryHead + 4) {
    const std::uint8_t* e = bytes.data() + pos;
    std::uint32_t length = base::get_u32(e + 4);
    if (base::get_u32(e) != kEntryMagic || length < kEntryHead + 4 || length > bytes.size() - pos)
      break;
    if (base::get_u32(e + length - 4) != base::crc32c(e, length - 4)) break;
    std::uint64_t entry_seq = base::get_u64(e + 8);
    if (seq != 0 && entry_seq != seq + 1) break;
    // The images must fill the entry exactly and lie within the files as the entry has them.
    std::uint32_t count = base::get_u32(e + 20);
    LogState entry_state = get_state(e + 24);
    std::size_t at = kEntryHead;
    bool sound = true;
    for (std::uint32_t i = 0; i < count && sound; ++i) {
      if (at + kImageHead > length - 4) {
        sound = false;
        break;
      }
      std::uint8_t store = e[at];
      std::uint32_t slot_size = store == 0 ? data_slot_size : memo_slot_size;
      std::uint32_t slot = base::get_u32(e + at + 4);
      std::uint32_t highest = store == 0 ? entry_state.highest : entry_state.memo_highest;
      if (store > 1 || slot_size == 0 || slot == 0 || slot > highest ||
          at + kImageHead + slot_size > length - 4)
        sound = false;
      at += kImageHead + slot_size;
    }
    if (!sound || at != length - 4) break;
    seq = entry_seq;
    pos += length;
    if (base::get_u32(e + 16) & kCommit) {
      committed_end = pos;
      committed_seq = seq;
    }
  }

  // Second pass: apply the committed entries.
  pos = 0;
  while (pos < committed_end) {
    const std::uint8_t* e = bytes.data() + pos;
    std::uint32_t length = base::get_u32(e + 4);
    std::uint32_t count = base::get_u32(e + 20);
    std::size_t at = kEntryHead;
    for (std::uint32_t i = 0; i < count; ++i) {
      auto store = static_cast<Store>(e[at]);
      std::uint32_t slot_size = store == Store::data ? data_slot_size : memo_slot_size;
      Status applied = apply({store, base::get_u32(e + at + 4), e + at + kImageHead, slot_size});
      if (!applied.ok()) return applied;
      at += kImageHead + slot_size;
    }
    if (base::get_u32(e + 16) & kCommit) {
      state = get_state(e + 24);
      found = true;
    }
    pos += length;
  }
  written_end_ = kHeaderSize + committed_end;
  next_seq_ = committed_seq + 1;
  buffer_.clear();
  return {};
}

void RedoLog::add_image(const LogImage& image) {
  if (!entry_open_) {
    entry_start_ = buffer_.size();
    buffer_.resize(buffer_.size() + kEntryHead);
    entry_images_ = 0;
    entry_open_ = true;
  }
  std::size_t at = buffer_.size();
  buffer_.resize(at + kImageHead + image.size);
  std::uint8_t* p = buffer_.data() + at;
  p[0] = static_cast<std::uint8_t>(image.store);
  p[1] = p[2] = p[3] = 0;
  base::put_u32(p + 4, image.slot);
  std::memcpy(p + kImageHead, image.bytes, image.size);
  ++entry_images_;
}

void RedoLog::finish_entry(const LogState& state, bool commit) {
  if (!entry_open_) {
    entry_start_ = buffer_.size();
    buffer_.resize(buffer_.size() + kEntryHead);
    entry_images_ = 0;
  }
  std::size_t length = buffer_.size() - entry_start_ + 4;
  buffer_.resize(buffer_.size() + 4);
  std::uint8_t* e = buffer_.data() + entry_start_;
  base::put_u32(e, kEntryMagic);
  base::put_u32(e + 4, static_cast<std::uint32_t>(length));
  base::put_u64(e + 8, next_seq_++);
  base::put_u32(e + 16, commit ? kCommit : 0);
  base::put_u32(e + 20, entry_images_);
  put_state(e + 24, state);
  base::put_u32(e + length - 4, base::crc32c(e, length - 4));
  entry_open_ = false;
}

Status RedoLog::write_out() {
  if (buffer_.empty()) return {};
  FileStatus status = file_->write(written_end_, buffer_);
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  written_end_ += buffer_.size();
  buffer_.clear();
  return {};
}

Status RedoLog::sync() {
  FileStatus status = file_->sync();
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  return {};
}

Status RedoLog::clear() {
  buffer_.clear();
  entry_open_ = false;
  FileStatus status = file_->truncate(kHeaderSize);
  if (status == FileStatus::ok) status = file_->sync();
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  written_end_ = kHeaderSize;
  return {};
}

Status RedoLog::cut_back(std::uint64_t mark, std::uint64_t seq_mark) {
  entry_open_ = false;
  next_seq_ = seq_mark;
  if (mark >= written_end_) {
    buffer_.resize(mark - written_end_);
    return {};
  }
  buffer_.clear();
  written_end_ = mark;
  // Entries past the mark are not committed; cutting them off keeps a later commit from
  // taking them in. The next sync of the log makes the cut durable.
  FileStatus status = file_->truncate(mark);
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "redo log");
  return {};
}

}  // namespace kithly::store
