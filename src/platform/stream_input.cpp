#include "platform/stream_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_system.h"

namespace kithly::platform {
namespace {

// Appends to `out` without clearing it, so a failure part way leaves the bytes already read.
FileStatus read_to_end(int fd, std::string& out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    if (n == 0) return FileStatus::ok;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// An open descriptor of `path` that is not a folder; `regular` when it is a regular file.
FileStatus open_stream(const std::string& path, int& fd, bool& regular) {
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return from_errno(errno);
  struct stat st {};
  FileStatus status = ::fstat(fd, &st) != 0 ? from_errno(errno)
                      : S_ISDIR(st.st_mode) ? FileStatus::is_directory
                                            : FileStatus::ok;
  regular = status == FileStatus::ok && S_ISREG(st.st_mode);
  if (status != FileStatus::ok) {
    ::close(fd);
    fd = -1;
  }
  return status;
}

}  // namespace

FileStatus read_stream(const std::string& path, std::string& out) {
  int fd;
  bool regular = false;
  FileStatus status = open_stream(path, fd, regular);
  if (status != FileStatus::ok) return status;
  status = read_to_end(fd, out);
  ::close(fd);
  return status;
}

StreamReader::~StreamReader() {
  if (owned_) ::close(fd_);
}

FileStatus StreamReader::open(const std::string& path) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
    return FileStatus::ok;
  }
  FileStatus status = open_stream(path, fd_, named_file_);
  owned_ = status == FileStatus::ok;
  return status;
}

FileStatus StreamReader::read(char* into, std::size_t room, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, into, room);
    if (n >= 0) {
      // A pipe may give fewer than `room` bytes before its end.
      got = static_cast<std::size_t>(n);
      return FileStatus::ok;
    }
    if (errno != EINTR) return from_errno(errno);
  }
}

FileStatus read_standard_input(std::string& out) {
  return read_to_end(STDIN_FILENO, out);
}

}  // namespace kithly::platform
