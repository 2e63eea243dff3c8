#include "store/data_identity.h"

#include <memory>

#include "store/keyed_file.h"
#include "store/store_format.h"

namespace kithly::store {

namespace {

// A header caught while a checkpoint rewrites it fails its checksum; it is read again.
constexpr int kMostReads = 16;

}  // namespace

Status read_data_identity(platform::FileSystem& files, const std::string& directory,
                          const FileDef& def, std::uint64_t& identity) {
  const std::string path = platform::join_path(directory, def.name);
  std::unique_ptr<platform::File> file;
  platform::FileStatus fs = files.open(path, platform::OpenMode::read_only_unmapped, file);
  if (fs != platform::FileStatus::ok)
    return Status::error(code_for(fs, error::kFileNotFound), path);
  std::string why;
  for (int read = 0; read < kMostReads; ++read) {
    std::uint8_t bytes[kStoreHeaderSize];
    std::size_t got = 0;
    fs = file->read(0, bytes, got);
    if (fs != platform::FileStatus::ok)
      return Status::error(code_for(fs, error::kIoError), "reading a header");
    StoreHeader header;
    why = "file is shorter than its header";
    HeaderRead whole = got == kStoreHeaderSize ? decode_header(StoreKind::data, bytes, header, why)
                                               : HeaderRead::damaged;
    if (whole == HeaderRead::newer_version) return Status::error(error::kNewerVersion, def.name);
    if (whole == HeaderRead::whole) {
      identity = header.identity;
      return {};
    }
  }
  return Status::error(error::kDataFileDamaged, why);
}

}  // namespace kithly::store
