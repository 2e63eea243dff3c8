#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace kithly::platform {
namespace {

FileStatus from_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileStatus::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileStatus::permission_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileStatus::no_space;
    case EEXIST:
      return FileStatus::exists;
    case EWOULDBLOCK:
      return FileStatus::locked;
    default:
      return FileStatus::io_error;
  }
}

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override {
    got = 0;
    while (got < out.size()) {
      ssize_t n =
          ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        return from_errno(errno);
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return FileStatus::ok;
  }

  FileStatus write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t n =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return from_errno(errno);
      }
      if (n == 0) return FileStatus::no_space;
      done += static_cast<std::size_t>(n);
    }
    return FileStatus::ok;
  }

  FileStatus sync() override {
    // fsync, not fdatasync: a file that grew needs its size made durable too.
    while (::fsync(fd_) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    return FileStatus::ok;
  }

  FileStatus size(std::uint64_t& out) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return from_errno(errno);
    out = static_cast<std::uint64_t>(st.st_size);
    return FileStatus::ok;
  }

  FileStatus truncate(std::uint64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return from_errno(errno);
    }
    return FileStatus::ok;
  }

  FileStatus lock(LockKind kind) override {
    int operation = (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(fd_, operation) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? FileStatus::locked : from_errno(errno);
    }
    return FileStatus::ok;
  }

 private:
  int fd_;
};

}  // namespace

FileStatus PosixFileSystem::open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<File>& out) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::read_only:
      flags |= O_RDONLY;
      break;
    case OpenMode::read_write:
      flags |= O_RDWR;
      break;
    case OpenMode::create_new:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
    case OpenMode::create_trunc:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return from_errno(errno);
  // An emptied file keeps its old permissions; personal data is for the owner only.
  if (mode == OpenMode::create_trunc && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    int error = errno;
    ::close(fd);
    return from_errno(error);
  }
  out = std::make_unique<PosixFile>(fd);
  return FileStatus::ok;
}

FileStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? FileStatus::ok : from_errno(errno);
}

FileStatus PosixFileSystem::remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? FileStatus::ok : from_errno(errno);
}

bool PosixFileSystem::exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

FileStatus PosixFileSystem::sync_directory(const std::string& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  FileStatus status = FileStatus::ok;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    status = from_errno(errno);
    break;
  }
  ::close(fd);
  return status;
}

std::uint64_t PosixFileSystem::new_identity() {
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

}  // namespace kithly::platform
