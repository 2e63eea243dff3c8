#include "store/keyed_file_state.h"

// Creating the empty files of a new keyed file, the data file last and whole.
namespace kithly::store {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

namespace {

// True when the file is there and holds more than `header` bytes: something a new file
// would lose.
bool holds_more_than(platform::FileSystem& files, const std::string& path, std::uint64_t header) {
  if (!files.exists(path)) return false;
  std::unique_ptr<File> file;
  std::uint64_t size = 0;
  if (files.open(path, OpenMode::read_only, file) != FileStatus::ok ||
      file->size(size) != FileStatus::ok)
    return true;
  return size > header;
}

// A create that cannot finish takes back the files it made, so that no part of a set is
// left to be taken for a file of its own; the create's fault is what is told. A name that
// held a file before the create held one an interrupted create left, with nothing to lose.
Status taken_back(platform::FileSystem& files, const std::string& directory,
                  const std::vector<std::string>& made, Status fault) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) files.remove(*it);
  if (!made.empty()) files.sync_directory(directory);
  return fault;
}

}  // namespace

std::string left_of_a_missing_data_file(const FileDef& def, platform::FileSystem& files,
                                        const std::string& directory) {
  const std::string memo = memo_file_name(def.name);
  const std::string log = log_file_name(def.name);
  if (def.memo_size > 0 &&
      holds_more_than(files, platform::join_path(directory, memo), kStoreHeaderSize))
    return memo;
  if (files.exists(platform::join_path(directory, log))) {
    std::unique_ptr<File> file;
    if (files.open(platform::join_path(directory, log), OpenMode::read_only, file) !=
            FileStatus::ok ||
        RedoLog::may_hold_saves(*file))
      return log;
  }
  return {};
}

// A memo file with memos or a log with saves belongs to a data file that has gone missing;
// a new data file would take their place and lose them. Empty ones, as an interrupted
// create leaves them, are made new.
Status KeyedFile::Impl::create_files() {
  prepare_buffers();
  if (files.exists(data_path())) return Status::error(error::kFileExists, def.name);
  if (std::string left = left_of_a_missing_data_file(def, files, directory); !left.empty())
    return Status::error(error::kMissingBesideItsFiles, left);
  StoreHeader h;
  h.identity = files.new_identity();
  h.generation = 1;
  data_h = h;
  data_h.slot_size = def.record_size + kSlotOverhead;
  data_h.payload_size = def.record_size;
  data_h.memo_size = def.memo_size;
  std::vector<std::string> made;
  auto make = [&](const std::string& path, const std::function<Status(File&)>& fill) {
    made.push_back(path);
    return write_whole(path, fill);
  };
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    Status status = make(key_path(k), [&](File& file) {
      return KeyTree::build(file, key_identity(k), h.generation, [](const std::uint8_t*& entry) {
        entry = nullptr;
        return Status{};
      });
    });
    if (!status.ok()) return taken_back(files, directory, made, status);
  }
  std::uint8_t header[kStoreHeaderSize];
  auto header_only = [&header](File& file) -> Status {
    FileStatus fs = file.write(0, header);
    if (fs == FileStatus::ok) fs = file.sync();
    return file_error(fs, error::kIoError, "new file");
  };
  if (has_memo()) {
    memo_h = h;
    memo_h.slot_size = def.memo_size + kSlotOverhead;
    memo_h.payload_size = def.memo_size;
    encode_header(StoreKind::memo, memo_h, header);
    Status status = make(memo_path(), header_only);
    if (!status.ok()) return taken_back(files, directory, made, status);
  }
  made.push_back(log_path());
  Status status = create_log(h.identity);
  if (!status.ok()) return taken_back(files, directory, made, status);
  // The data file appears last, when the others are in place.
  encode_header(StoreKind::data, data_h, header);
  status = make(data_path(), header_only);
  if (!status.ok()) return taken_back(files, directory, made, status);
  return {};
}

Status KeyedFile::Impl::create_log(std::uint64_t identity) {
  return write_whole(log_path(),
                     [identity](File& file) { return RedoLog::create(file, identity); });
}

// Each new file appears whole or not at all: written and synced under another name, then
// renamed into place and the directory synced.
Status KeyedFile::Impl::write_whole(const std::string& p,
                                    const std::function<Status(File&)>& fill) {
  const std::string temp = p + ".TMP";
  std::unique_ptr<File> file;
  FileStatus fs = files.open(temp, OpenMode::create_trunc, file);
  if (fs != FileStatus::ok) return file_error(fs, error::kIoError, temp);
  Status status = fill(*file);
  file.reset();
  if (status.ok()) {
    fs = files.rename(temp, p);
    if (fs == FileStatus::ok) fs = files.sync_directory(directory);
    if (fs != FileStatus::ok) status = file_error(fs, error::kIoError, p);
  }
  if (!status.ok()) files.remove(temp);
  return status;
}

void KeyedFile::create() {
  Impl& m = *impl_;
  m.last = m.may_open();
  if (!m.last.ok()) return;
  Status status = m.create_files();
  if (status.ok()) status = m.open_files();
  if (!status.ok()) m.release_files();
  m.last = status;
}

void KeyedFile::unmake() {
  Impl& m = *impl_;
  close();
  if (m.last.code != error::kNone) return;
  std::vector<std::string> paths = {m.data_path(), m.log_path()};
  if (m.has_memo()) paths.push_back(m.memo_path());
  for (std::size_t k = 0; k < m.def.keys.size(); ++k) paths.push_back(m.key_path(k));
  // The data file last: while it is there, the others are known to be its own.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    FileStatus status = m.files.remove(*it);
    if (status != FileStatus::ok && status != FileStatus::not_found) {
      m.last = file_error(status, error::kIoError, "removing " + *it);
      return;
    }
  }
  FileStatus status = m.files.sync_directory(m.directory);
  if (status != FileStatus::ok) m.last = file_error(status, error::kIoError, "directory");
}

}  // namespace kithly::store
