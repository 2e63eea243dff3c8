#include "exchange/whole_file.h"

#include <memory>
#include <span>

namespace kithly::exchange {

platform::FileStatus read_whole_file(platform::FileSystem& files, const std::string& path,
                                     std::uint64_t limit, std::string& bytes, bool& too_long) {
  bytes.clear();
  too_long = false;
  std::unique_ptr<platform::File> file;
  platform::FileStatus status = files.open(path, platform::OpenMode::read_only_unmapped, file);
  std::uint64_t size = 0;
  if (status == platform::FileStatus::ok) status = file->size(size);
  if (status != platform::FileStatus::ok) return status;
  if (size > limit) {
    too_long = true;
    return platform::FileStatus::ok;
  }
  bytes.resize(size);
  std::size_t got = 0;
  status = file->read(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()}, got);
  bytes.resize(got);
  return status;
}

platform::FileStatus replace_whole_file(platform::FileSystem& files, const std::string& directory,
                                        const std::string& name, std::string_view bytes) {
  const std::string temp = platform::join_path(directory, "." + name + ".tmp");
  std::unique_ptr<platform::File> file;
  platform::FileStatus status = files.open(temp, platform::OpenMode::create_trunc, file);
  if (status == platform::FileStatus::ok)
    status = file->write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (status == platform::FileStatus::ok) status = file->sync();
  file.reset();
  if (status == platform::FileStatus::ok)
    status = files.rename(temp, platform::join_path(directory, name));
  if (status != platform::FileStatus::ok) files.remove(temp);
  return status;
}

}  // namespace kithly::exchange
