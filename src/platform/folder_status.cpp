/*
 * Answers questions about paths with stat, which follows symbolic links, so a link is judged by
 * its target.
 */
#include "platform/folder_status.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/posix_file_system.h"

namespace kithly::platform {

FileStatus folder_status(const std::string& path) {
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return from_errno(errno);
  return S_ISDIR(st.st_mode) ? FileStatus::ok : FileStatus::not_regular;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique only within one device, so both are compared. A missing file equals
  // nothing, itself included.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace kithly::platform
