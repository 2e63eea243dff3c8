#include <algorithm>

#include "store/keyed_file_state.h"

// Opening the files and recovering: the committed saves the redo log holds are replayed into
// the files, an unfinished tail is dropped, and each file must belong to the others. Closing.
namespace kithly::store {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

// Runs at each open, before any slot is read. The probe buffer takes the larger of the two slot
// sizes because allocate() reads free slots of either store into it.
void KeyedFile::Impl::prepare_buffers() {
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

Status KeyedFile::Impl::read_header(File& file, StoreKind kind, StoreHeader& h, int damaged) {
  std::uint8_t header[kStoreHeaderSize];
  std::size_t got = 0;
  FileStatus status = file.read(0, header, got);
  if (status != FileStatus::ok) return file_error(status, error::kIoError, "reading a header");
  if (got < kStoreHeaderSize) return Status::error(damaged, "file is shorter than its header");
  std::string why;
  HeaderRead read = decode_header(kind, header, h, why);
  if (read == HeaderRead::newer_version)
    return Status::error(error::kNewerVersion,
                         kind == StoreKind::data ? def.name : memo_file_name(def.name));
  if (read != HeaderRead::whole) return Status::error(damaged, why);
  return {};
}

Status KeyedFile::Impl::check_size(Store s) {
  std::uint64_t size = 0;
  FileStatus status = store_file(s).known_size(size);
  if (status != FileStatus::ok) return file_error(status, error::kIoError, "file size");
  const StoreHeader& h = s == Store::data ? data_h : memo_h;
  // What a cut left whole is still read; the keys are rebuilt without what it took.
  if (size < slot_offset(h.highest + 1, h.slot_size)) cut_short = true;
  return {};
}

Status KeyedFile::Impl::open_files() {
  prepare_buffers();
  FileStatus fs = files.open(data_path(), OpenMode::read_write, data_file);
  if (fs != FileStatus::ok) return file_error(fs, error::kFileNotFound, data_path());
  fs = data_file->lock(platform::LockKind::exclusive);
  if (fs != FileStatus::ok)
    return file_error(fs, error::kIoError, std::string(kHeldByAnotherProgram));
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
  status = upgrade_headers();
  if (!status.ok()) return status;

  fs = files.open(log_path(), OpenMode::read_write, log_file);
  // A log a create left cut short holds nothing to lose, and is made new.
  if (fs == FileStatus::ok && RedoLog::holds_nothing(*log_file)) {
    log_file.reset();
    fs = FileStatus::not_found;
  }
  if (fs == FileStatus::not_found) {
    status = create_log(data_h.identity);
    if (!status.ok()) return status;
    fs = files.open(log_path(), OpenMode::read_write, log_file);
  }
  if (fs != FileStatus::ok) return file_error(fs, error::kIoError, log_path());
  status = attach_log();
  if (!status.ok()) return status;
  LogReach reach;
  status = file_reach(*data_file, data_h.slot_size, data_h.highest, reach.slots[0]);
  if (status.ok() && has_memo())
    status = file_reach(*memo_file, memo_h.slot_size, memo_h.highest, reach.slots[1]);
  if (!status.ok()) return status;
  LogState replayed_state;
  bool replayed = false;
  status = log.recover(
      data_h.slot_size, has_memo() ? memo_h.slot_size : 0, reach,
      [&](const LogImage& image) { return write_slot(image.store, image.slot, image.bytes); },
      replayed_state, replayed);
  if (status.code == error::kLogDamaged)
    return Status::error(error::kLogDamaged, log_file_name(def.name));
  if (!status.ok()) return status;
  if (replayed) take_state(replayed_state);
  // Entries of this round, committed or not, are retired before anything is written after
  // them; a log of the old form is then replaced by a made one.
  status = checkpoint();
  if (status.ok() && log.old_format()) status = renew_log();
  if (!status.ok()) return status;
  log.number_from(files.new_identity() << 32);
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
        // A tree just opened holds no page to write out.
        static_cast<void>(tree->cache().set_capacity(cache_pages[k]));
        tree->cache().set_dirty_limit(kKeptDirtyPages);
      }
    }
    key_files.push_back(std::move(file));
    trees.push_back(std::move(tree));
  }
  open = true;
  keys_ok = keys_sound && !replayed && !cut_short;
  keys_generation = keys_ok ? data_h.generation : 0;
  if (replayed) return Status::error(error::kRebuildKeys, "saves were replayed from the redo log");
  if (cut_short) return Status::error(error::kRebuildKeys, "a file is cut short");
  if (!keys_ok) return Status::error(error::kRebuildKeys, last.detail);
  return {};
}

Status KeyedFile::Impl::attach_log() {
  Status status = log.attach(log_file.get(), data_h.identity, data_h.checkpoints);
  if (status.code == error::kNewerVersion)
    return Status::error(error::kNewerVersion, log_file_name(def.name));
  if (status.code == error::kDataFileDamaged)
    return Status::error(error::kLogDamaged, log_file_name(def.name));
  return status;
}

// The log object keeps a plain pointer to its file, so it must be attached again once the new file
// is open and not be used in between.
Status KeyedFile::Impl::renew_log() {
  log_file.reset();
  Status status = create_log(data_h.identity);
  if (!status.ok()) return status;
  FileStatus fs = files.open(log_path(), OpenMode::read_write, log_file);
  if (fs != FileStatus::ok) return file_error(fs, error::kIoError, log_path());
  return attach_log();
}

Status KeyedFile::Impl::close_files() {
  Status result;
  if (batch) result = rollback();
  if (open && !failed) {
    if (keys_ok) {
      for (auto& tree : trees) {
        Status status = tree->flush(data_h.generation);
        if (!status.ok() && result.ok()) result = status;
      }
    }
    Status status = checkpoint();
    if (!status.ok() && result.ok()) result = status;
    if (result.ok()) result = tidying;
  }
  release_files();
  return result;
}

void KeyedFile::Impl::release_files() {
  for (auto& tree : trees) tree->close();
  trees.clear();
  key_files.clear();
  log_file.reset();
  memo_file.reset();
  data_file.reset();
  open = false;
  failed = false;
  cut_short = false;
  tidying = {};
  keys_ok = false;
  batch = false;
  overlay.clear();
  arena.clear();
  unwritten.clear();
  drop_tails();
  current = 0;
  position_key = 0;
  last_read = LastRead::none;
}

Status KeyedFile::Impl::may_open() const {
  if (open) return Status::error(error::kFileAlreadyOpen);
  if (!valid_definition(def, record.size(), memo.size()))
    return Status::error(error::kInvalidDefinition);
  return {};
}

void KeyedFile::open() {
  Impl& m = *impl_;
  m.last = m.may_open();
  if (!m.last.ok()) return;
  Status status = m.open_files();
  // A status asking for a rebuild arrives with the file open, and its handles must stay for the
  // rebuild to use.
  if (!status.ok() && !m.open) m.release_files();
  // Stored only at the end, because open_files() uses the detail of the last status as working
  // space.
  m.last = status;
}

void KeyedFile::close() {
  Impl& m = *impl_;
  m.last = {};
  // Closing a file that is not open succeeds and does nothing.
  if (!m.open) return;
  m.last = m.close_files();
}

}  // namespace kithly::store
