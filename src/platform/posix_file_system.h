#pragma once

#include "platform/file_system.h"

namespace kithly::platform {

// The status for the errno of a failed system call on a file.
FileStatus from_errno(int error);

// The machine's file system: pread/pwrite, fsync, flock.
class PosixFileSystem final : public FileSystem {
 public:
  FileStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  FileStatus remove(const std::string& path) override;
  bool exists(const std::string& path) override;
  FileStatus sync_directory(const std::string& directory) override;
  FileStatus list_files(const std::string& directory, std::vector<std::string>& names) override;
  FileStatus make_directory(const std::string& directory) override;
  FolderOwnership folder_ownership(const std::string& directory) override;
  // Random, from the system's source of randomness.
  std::uint64_t new_identity() override;
};

}  // namespace kithly::platform
