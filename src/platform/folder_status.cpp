#include "platform/folder_status.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/posix_file_system.h"

namespace kithly::platform {

FileStatus folder_status(const std::string& path) {
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return from_errno(errno);
  return S_ISDIR(st.st_mode) ? FileStatus::ok : FileStatus::not_regular;
}

std::string absolute_path(const std::string& path) {
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string full(resolved);
    std::free(resolved);
    return full;
  }
  if (path.starts_with('/')) return path;
  std::vector<char> here(4096);
  if (::getcwd(here.data(), here.size()) == nullptr) return path;
  return join_path(here.data(), path);
}

namespace {

std::string login_name(uid_t user) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return std::to_string(user);
}

}  // namespace

FolderOwnership folder_ownership(const std::string& path) {
  FolderOwnership ownership;
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) {
    ownership.status = from_errno(errno);
    return ownership;
  }
  if (!S_ISDIR(st.st_mode)) {
    ownership.status = FileStatus::not_regular;
    return ownership;
  }
  const uid_t user = ::geteuid();
  ownership.open_to_all = (st.st_mode & S_IWOTH) != 0;
  ownership.foreign = user != 0 && st.st_uid != user && st.st_uid != 0;
  ownership.owner = login_name(st.st_uid);
  return ownership;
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
