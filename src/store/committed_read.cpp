/*
 * Builds a snapshot in memory of a data file and its optional memo file while another program may
 * be writing to them. A pass reads the headers, the redo log, the slots of both files, the log
 * again and the data header again, in that order, and is kept when what it relied on held still in
 * between. The second reading of the log fills a map of slot images that take precedence over the
 * bytes from disk. Lookups choose between the two and check a record together with its memo before
 * copying either out.
 */
#include "store/committed_read.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "store/keyed_file.h"
#include "store/redo_log.h"
#include "store/store_format.h"

namespace kithly::store {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

namespace {

// Checkpoints come at most once per few megabytes of saves, so a pass seldom has to be made
// again; a file that keeps changing under every pass is reported rather than read forever.
constexpr int kMostPasses = 64;

// The store goes into the upper 32 bits, so that data slot 7 (key 7) and memo slot 7 (key
// 4294967303) do not collide in one map.
std::uint64_t slot_key(int store, std::uint32_t n) {
  return (static_cast<std::uint64_t>(store) << 32) | n;
}

// Reads from `at` to the end of the file as its size stood at the call. A file no longer than `at`
// gives an empty `out` and success, so having no slots is not an error.
Status read_from(File& file, std::uint64_t at, std::vector<std::uint8_t>& out) {
  std::uint64_t size = 0;
  FileStatus status = file.size(size);
  out.clear();
  if (status == FileStatus::ok && size > at) {
    out.resize(size - at);
    std::size_t got = 0;
    status = file.read(at, out, got);
    // The file can shrink after its size was asked, so `out` is cut to the bytes that arrived and
    // no zero padding is taken for slots.
    out.resize(got);
  }
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "reading");
  return {};
}

// Without a log, or with one that holds nothing, `found` stays false and the pass falls back on
// the highest slot numbers in the headers.
struct LogRead {
  LogState state;
  bool found = false;
};

}  // namespace

// One pass over the files; `settled` is false when they changed under it in a way that
// leaves what it read unsound, and the pass must be made again.
class CommittedPass {
 public:
  CommittedPass(platform::FileSystem& files, const std::string& directory, const FileDef& def)
      : files_(files), directory_(directory), def_(def) {}

  // `unsettled` says what to report when no pass settles.
  Status run(CommittedImage& image, bool& settled, Status& unsettled) {
    // A pass ends in one of three ways: an error stops the reading, ok with `settled` is the
    // result, and ok without it asks for another pass. The image is emptied so that nothing from a
    // rejected pass carries over.
    settled = false;
    unsettled = Status::error(error::kIoError, def_.name + " kept changing while it was read");
    image = CommittedImage{};
    std::unique_ptr<File> data;
    FileStatus fs = files_.open(path(def_.name), OpenMode::read_only, data);
    if (fs != FileStatus::ok)
      return Status::error(code_for(fs, error::kFileNotFound), path(def_.name));
    std::unique_ptr<File> memo;
    if (def_.memo_size > 0) {
      fs = files_.open(path(memo_file_name(def_.name)), OpenMode::read_only, memo);
      if (fs != FileStatus::ok)
        return Status::error(code_for(fs, error::kMemoNotFound), path(memo_file_name(def_.name)));
    }
    std::uint8_t first[kStoreHeaderSize];
    StoreHeader data_h;
    bool whole = false;
    Status status = header(*data, StoreKind::data, first, data_h, whole, unsettled);
    // A header that is not whole leaves here with an ok status and `settled` false, so a lasting
    // damage is reported through `unsettled` when the passes run out.
    if (!status.ok() || !whole) return status;
    if (data_h.payload_size != def_.record_size || data_h.memo_size != def_.memo_size)
      return Status::error(error::kDataFileDamaged, "data file has another record layout");
    StoreHeader memo_h;
    memo_h.slot_size = def_.memo_size + kSlotOverhead;
    if (memo) {
      std::uint8_t memo_bytes[kStoreHeaderSize];
      status = header(*memo, StoreKind::memo, memo_bytes, memo_h, whole, unsettled);
      if (!status.ok() || !whole) return status;
      if (memo_h.identity != data_h.identity || memo_h.payload_size != def_.memo_size)
        return Status::error(error::kMemoFileDamaged, "memo file of another data file");
    }
    image.slot_size_[0] = data_h.slot_size;
    image.slot_size_[1] = memo_h.slot_size;

    LogRead before;
    // Taken before the slots are read, and for its highest slot numbers alone, so no images are
    // collected. Slots above these numbers are the ones that may have appeared during the pass.
    status = read_log(data_h, image, before, nullptr);
    if (!status.ok()) return status;
    std::uint32_t data_before = before.found ? before.state.highest : data_h.highest;
    std::uint32_t memo_before = before.found ? before.state.memo_highest : memo_h.highest;

    status = read_from(*data, kStoreHeaderSize, image.bytes_[0]);
    if (status.ok() && memo) status = read_from(*memo, kStoreHeaderSize, image.bytes_[1]);
    if (!status.ok()) return status;

    LogRead after;
    // Must follow the slot reads: the images collected here stand in for slots that may have been
    // half written when their bytes were read.
    status = read_log(data_h, image, after, &image.logged_);
    if (!status.ok()) return status;
    std::uint8_t last[kStoreHeaderSize];
    StoreHeader last_h;
    status = header(*data, StoreKind::data, last, last_h, whole, unsettled);
    if (!status.ok() || !whole) return status;
    // A different header means a checkpoint came in between, so the slots and the log images may
    // belong to different moments. The ok status with `settled` false has the pass made again.
    if (std::memcmp(first, last, kStoreHeaderSize) != 0) return {};

    image.highest_ = after.found ? after.state.highest : data_h.highest;
    std::uint32_t memo_highest = after.found ? after.state.memo_highest : memo_h.highest;
    // Slots added since the pass began and not in the log were written by a batch before its
    // commit, perhaps after they were read here.
    settled = all_logged(image, 0, data_before, image.highest_) &&
              all_logged(image, 1, memo_before, memo_highest);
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
    whole = got == kStoreHeaderSize && decode_header(kind, bytes, h, why);
    if (!whole)
      unsettled = Status::error(
          kind == StoreKind::data ? error::kDataFileDamaged : error::kMemoFileDamaged, why);
    return {};
  }

  // `image` serves here for its slot sizes alone, which must be set before the call; `images` may
  // point into that same object. With `images` null the log is still gone through for `read`.
  Status read_log(const StoreHeader& data_h, const CommittedImage& image, LogRead& read,
                  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>>* images) {
    std::unique_ptr<File> file;
    FileStatus fs = files_.open(path(log_file_name(def_.name)), OpenMode::read_only, file);
    if (fs == FileStatus::not_found) return {};
    if (fs != FileStatus::ok)
      return Status::error(code_for(fs, error::kIoError), path(log_file_name(def_.name)));
    if (RedoLog::holds_nothing(*file)) return {};
    RedoLog log;
    Status status = log.attach(file.get(), data_h.identity, data_h.checkpoints);
    if (status.code == error::kDataFileDamaged)
      return Status::error(error::kLogDamaged, log_file_name(def_.name));
    if (!status.ok()) return status;
    status = log.recover(
        image.slot_size_[0], def_.memo_size > 0 ? image.slot_size_[1] : 0,
        [&](const LogImage& logged) {
          // The bytes are copied into the map, and an image handed over later for the same slot
          // replaces the earlier one.
          if (images != nullptr)
            (*images)[slot_key(static_cast<int>(logged.store), logged.slot)].assign(
                logged.bytes, logged.bytes + logged.size);
          return Status{};
        },
        read.state, read.found);
    if (status.code == error::kLogDamaged)
      return Status::error(error::kLogDamaged, log_file_name(def_.name));
    return status;
  }

  // Looks at the slots from + 1 to `to`. With 10 before and 12 now, slots 11 and 12 must both be
  // in the log; when nothing was added the range is empty and the answer is true.
  static bool all_logged(const CommittedImage& image, int store, std::uint32_t from,
                         std::uint32_t to) {
    for (std::uint32_t n = from + 1; n <= to; ++n)
      if (!image.logged_.contains(slot_key(store, n))) return false;
    return true;
  }

  platform::FileSystem& files_;
  const std::string& directory_;
  const FileDef& def_;
};

// The pointer leads into the image itself and is good as long as the image is neither changed nor
// destroyed. Null means the slot lies outside the bytes read.
const std::uint8_t* CommittedImage::slot(int store, std::uint32_t n) const {
  auto it = logged_.find(slot_key(store, n));
  if (it != logged_.end()) return it->second.data();
  std::uint64_t size = slot_size_[store];
  std::uint64_t end = static_cast<std::uint64_t>(n) * size;
  // Slots count from 1 and the header is not in `bytes_`: with a size of 100, slot 3 is bytes 200
  // to 299. A last slot that is cut off gives null, and testing for 0 keeps end - size from
  // wrapping around.
  if (n == 0 || size == 0 || end > bytes_[store].size()) return nullptr;
  return bytes_[store].data() + (end - size);
}

CommittedImage::Slot CommittedImage::record(std::uint32_t n, std::span<std::uint8_t> record,
                                            std::span<char> memo) const {
  if (n == 0 || n > highest_) return Slot::absent;
  const std::uint8_t* data = slot(0, n);
  if (data == nullptr || !slot_valid(data, slot_size_[0])) return Slot::damaged;
  if (slot_state(data) != SlotState::live) return Slot::absent;
  std::uint32_t link = slot_link(data);
  const std::uint8_t* text = nullptr;
  if (link != 0) {
    // The link must hold both ways: a live, valid memo slot that points to another record makes
    // this one damaged, and nothing is copied out.
    text = slot(1, link);
    if (text == nullptr || !slot_valid(text, slot_size_[1]) ||
        slot_state(text) != SlotState::live || slot_link(text) != n)
      return Slot::damaged;
  }
  // The shorter of the two lengths is copied, so a buffer longer than the payload keeps its old
  // bytes past that point.
  std::memcpy(record.data(), slot_payload(data),
              std::min<std::size_t>(record.size(), slot_size_[0] - kSlotOverhead));
  if (text != nullptr)
    std::memcpy(memo.data(), slot_payload(text),
                std::min<std::size_t>(memo.size(), slot_size_[1] - kSlotOverhead));
  else
    std::fill(memo.begin(), memo.end(), ' ');
  return Slot::live;
}

Status read_committed(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      CommittedImage& image) {
  CommittedPass pass(files, directory, def);
  Status unsettled;
  for (int i = 0; i < kMostPasses; ++i) {
    bool settled = false;
    Status status = pass.run(image, settled, unsettled);
    // Errors are not tried again; the loop goes round just for a pass that did not settle.
    if (!status.ok() || settled) return status;
  }
  return unsettled;
}

}  // namespace kithly::store
