#include "platform/stream_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file_system.h"

namespace kithly::platform {
namespace {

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

}  // namespace

FileStatus read_stream(const std::string& path, std::string& out) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return from_errno(errno);
  struct stat st {};
  FileStatus status = ::fstat(fd, &st) != 0 ? from_errno(errno)
                      : S_ISDIR(st.st_mode) ? FileStatus::is_directory
                                            : read_to_end(fd, out);
  ::close(fd);
  return status;
}

FileStatus read_standard_input(std::string& out) {
  return read_to_end(STDIN_FILENO, out);
}

}  // namespace kithly::platform
