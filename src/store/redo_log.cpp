#include "store/redo_log.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/keyed_file.h"
#include "store/redo_log_layout.h"

namespace kithly::store {

using platform::FileStatus;
using namespace redo_layout;

namespace {

Status log_error(FileStatus status) {
  return Status::error(code_for(status, error::kIoError), "redo log");
}

bool header_whole(const std::uint8_t* header, std::size_t got) {
  if (got < RedoLog::kHeaderSize || std::memcmp(header, kMagic, 8) != 0 ||
      base::get_u32(header + 60) != base::crc32c(header, 60))
    return false;
  std::uint32_t version = base::get_u32(header + 8);
  return version == kVersion || version == kAppendedVersion;
}

}  // namespace

Status RedoLog::create(platform::File& file, std::uint64_t identity) {
  // Zeros written out, not a hole or an unwritten extent: a later overwrite then changes
  // no block map, and its sync writes the data alone.
  std::vector<std::uint8_t> bytes(kFirstSize, 0);
  std::memcpy(bytes.data(), kMagic, 8);
  base::put_u32(bytes.data() + 8, kVersion);
  base::put_u64(bytes.data() + 16, identity);
  base::put_u32(bytes.data() + 60, base::crc32c(bytes.data(), 60));
  FileStatus status = file.write(0, bytes);
  if (status == FileStatus::ok) status = file.sync();
  if (status != FileStatus::ok) return log_error(status);
  return {};
}

bool RedoLog::holds_nothing(platform::File& file) {
  std::uint64_t size = 0;
  if (file.known_size(size) != FileStatus::ok || size > kHeaderSize) return false;
  std::uint8_t header[kHeaderSize];
  std::size_t got = 0;
  if (file.read(0, header, got) != FileStatus::ok) return false;
  return !header_whole(header, got);
}

bool RedoLog::may_hold_saves(platform::File& file) {
  std::uint64_t size = 0;
  if (file.size(size) != FileStatus::ok) return true;
  std::uint8_t bytes[kHeaderSize + kEntryHead] = {};
  std::size_t got = 0;
  if (file.read(0, bytes, got) != FileStatus::ok) return true;
  if (!header_whole(bytes, got) || base::get_u32(bytes + 8) == kAppendedVersion)
    return size > kHeaderSize;
  return std::any_of(bytes + kHeaderSize, bytes + got, [](std::uint8_t b) { return b != 0; });
}

Status RedoLog::attach(platform::File* file, std::uint64_t identity, std::uint32_t round) {
  file_ = file;
  // The header and the first entries in one read: a log just checkpointed ends its chain
  // within them.
  opening_.resize(kOpeningRead);
  std::size_t got = 0;
  FileStatus status = file->read(0, opening_, got);
  opening_.resize(got);
  if (status != FileStatus::ok) return log_error(status);
  const std::uint8_t* header = opening_.data();
  // The version is judged before anything else: a later one may lay out the rest otherwise.
  if (got >= 12 && std::memcmp(header, kMagic, 8) == 0 && base::get_u32(header + 8) > kVersion)
    return Status::error(error::kNewerVersion,
                         "redo log of format version " + std::to_string(base::get_u32(header + 8)) +
                             ", newer than this KITHLY reads (" + std::to_string(kVersion) + ")");
  if (!header_whole(header, got))
    return Status::error(error::kDataFileDamaged, "redo log header is damaged");
  if (base::get_u64(header + 16) != identity)
    return Status::error(error::kDataFileDamaged, "redo log belongs to another data file");
  status = file->known_size(made_);
  if (status != FileStatus::ok) return log_error(status);
  version_ = base::get_u32(header + 8);
  round_ = round;
  written_end_ = touched_end_ = kHeaderSize;
  link_ = 0;
  buffer_.clear();
  entry_open_ = false;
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
  base::put_u32(e + kLengthAt, static_cast<std::uint32_t>(length));
  base::put_u64(e + kSeqAt, next_seq_++);
  base::put_u32(e + kFlagsAt, commit ? kCommit : 0);
  base::put_u32(e + kCountAt, entry_images_);
  put_state(e + kStateAt, state);
  base::put_u32(e + kRoundAt, round_);
  base::put_u32(e + kLinkAt, link_);
  link_ = base::crc32c(e, length - 4);
  base::put_u32(e + length - 4, link_);
  entry_open_ = false;
}

Status RedoLog::write_out() {
  if (buffer_.empty()) return {};
  const std::uint64_t end = written_end_ + buffer_.size();
  if (end > made_ && made_ < kMadeSize) {
    Status grown = grow(end);
    if (!grown.ok()) return grown;
  }
  touched_end_ = std::max(touched_end_, written_end_ + buffer_.size());
  FileStatus status = file_->write(written_end_, buffer_);
  if (status != FileStatus::ok) return log_error(status);
  written_end_ += buffer_.size();
  made_ = std::max(made_, written_end_);
  buffer_.clear();
  return {};
}

// The step is zeros written out, as the log is made, and synced with the size before an
// entry lies in it: the saves after it overwrite them and their syncs move no block map.
Status RedoLog::grow(std::uint64_t needed) {
  std::uint64_t size = std::max(made_, kFirstSize);
  while (size < needed && size < kMadeSize) size *= 2;
  size = std::min(size, kMadeSize);
  if (size <= made_) return {};
  const std::vector<std::uint8_t> zeros(size - made_, 0);
  FileStatus status = file_->write(made_, zeros);
  if (status == FileStatus::ok) status = file_->sync();
  if (status != FileStatus::ok) return log_error(status);
  made_ = size;
  return {};
}

Status RedoLog::sync() {
  FileStatus status = file_->sync_data();
  if (status != FileStatus::ok) return log_error(status);
  return {};
}

Status RedoLog::restart(std::uint32_t round) {
  buffer_.clear();
  entry_open_ = false;
  round_ = round;
  link_ = 0;
  bool written = touched_end_ > kHeaderSize;
  written_end_ = touched_end_ = kHeaderSize;
  if (old_format()) return {};
  // The entries are of an old round now, which no reader takes; wiping the first tells a
  // create beside a data file gone missing that the log holds nothing. Should the write
  // fail, the create refuses and names the log, which loses nothing.
  const std::uint8_t zeros[kEntryHead] = {};
  FileStatus status = written ? file_->write(kHeaderSize, zeros) : FileStatus::ok;
  // A batch may have written far past the made size; the room past it is given back. Left
  // as it is, a file too long holds nothing but old rounds.
  std::uint64_t size = 0;
  FileStatus sized = file_->size(size);
  if (sized == FileStatus::ok && size > kMadeSize) sized = file_->truncate(kMadeSize);
  if (sized == FileStatus::ok) made_ = std::min(size, kMadeSize);
  if (status == FileStatus::ok) status = sized;
  return status == FileStatus::ok ? Status{} : log_error(status);
}

Status RedoLog::cut_back(const LogMark& mark) {
  entry_open_ = false;
  link_ = mark.link;
  if (mark.end >= written_end_) {
    buffer_.resize(mark.end - written_end_);
  } else {
    buffer_.clear();
    written_end_ = mark.end;
  }
  if (touched_end_ <= mark.end) return {};
  const std::uint8_t zeros[kEntryHead] = {};
  std::size_t wipe = std::min<std::uint64_t>(kEntryHead, touched_end_ - mark.end);
  touched_end_ = mark.end;
  FileStatus status = file_->write(mark.end, {zeros, wipe});
  // An entry whose sync failed may have reached the disk all the same; a wipe left unsynced
  // would let a power cut bring back a save that was told as failed.
  if (status == FileStatus::ok) status = file_->sync_data();
  if (status != FileStatus::ok) return log_error(status);
  return {};
}

}  // namespace kithly::store
