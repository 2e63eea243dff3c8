/*
 * Appends runs of bytes to one work file and reads them back by the offset each append handed out.
 * `end_` is the only write position, so runs lie back to back from offset 0.
 */
#include "store/spill_file.h"

#include <utility>

#include "store/keyed_file.h"

namespace kithly::store {

using platform::FileStatus;
using platform::OpenMode;

SpillFile::SpillFile(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

SpillFile::~SpillFile() {
  if (!file_) return;
  // The file is closed before its path is removed, since some platforms refuse to delete an open
  // file.
  file_.reset();
  static_cast<void>(files_.remove(path_));
}

Status SpillFile::append(std::span<const std::uint8_t> bytes, std::uint64_t& at) {
  if (!file_) {
    FileStatus fs = files_.open(path_, OpenMode::create_trunc, file_);
    if (fs != FileStatus::ok) {
      file_.reset();
      return Status::error(code_for(fs, error::kIoError), "work file for sorting key entries");
    }
    // The runs are read back once, in small pieces, and need not stay in memory.
    file_->keep_little_in_memory(true);
  }
  at = end_;
  FileStatus fs = file_->write(end_, bytes);
  if (fs != FileStatus::ok)
    return Status::error(code_for(fs, error::kIoError), "writing sorted key entries");
  // `end_` moves only after a successful write: runs of 100 and 50 bytes start at 0 and 100.
  end_ += bytes.size();
  return {};
}

Status SpillFile::read(std::uint64_t at, std::span<std::uint8_t> out) {
  std::size_t got = 0;
  // A read before the first append has no file and counts as an I/O error.
  FileStatus fs = file_ ? file_->read(at, out, got) : FileStatus::io_error;
  if (fs != FileStatus::ok)
    return Status::error(code_for(fs, error::kIoError), "reading sorted key entries");
  if (got != out.size())
    return Status::error(error::kIoError, "the work file for sorting key entries is cut short");
  return {};
}

}  // namespace kithly::store
