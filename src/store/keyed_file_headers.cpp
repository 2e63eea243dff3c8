#include "store/keyed_file_state.h"

// The two copies of a data or memo file's header: each write goes to the copy that the
// values were not read from, so that a disk that tears it leaves the other whole.
namespace kithly::store {

using platform::File;
using platform::FileStatus;

// Only a copy written and synced becomes the one the next write spares.
FileStatus KeyedFile::Impl::write_header(File& file, StoreKind kind, StoreHeader& h) {
  std::uint8_t bytes[kHeaderCopySize];
  encode_header_copy(kind, h, bytes);
  const std::uint8_t other = h.copy ^ 1;
  FileStatus status = file.write(header_copy_offset(other), bytes);
  if (status == FileStatus::ok) status = file.sync();
  if (status == FileStatus::ok) h.copy = other;
  return status;
}

// A file of version 1 has one copy: the values read go into the other copy, then into the
// first at this version, each synced, so that a whole copy is on disk at every moment. The
// counts stay as they are: the redo log's round is the data file's.
Status KeyedFile::Impl::upgrade_headers() {
  struct Upgrade {
    File* file;
    StoreKind kind;
    StoreHeader& h;
  };
  for (Upgrade u : {Upgrade{data_file.get(), StoreKind::data, data_h},
                    Upgrade{memo_file.get(), StoreKind::memo, memo_h}}) {
    if (u.file == nullptr || !u.h.upgrade_due) continue;
    FileStatus status = write_header(*u.file, u.kind, u.h);
    if (status == FileStatus::ok) status = write_header(*u.file, u.kind, u.h);
    if (status != FileStatus::ok) return file_error(status, error::kIoError, "upgrading a header");
    u.h.upgrade_due = false;
  }
  return {};
}

}  // namespace kithly::store
