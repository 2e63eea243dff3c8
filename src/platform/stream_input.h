#pragma once

#include <string>

#include "platform/file_system.h"

// Input read to its end, whatever it is: a file, a pipe, a FIFO, a device or the
// program's standard input. Its size is never asked for, since a stream has none.
namespace kithly::platform {

// Everything `path` holds; `is_directory` for a folder. A FIFO waits for its writer.
FileStatus read_stream(const std::string& path, std::string& out);
FileStatus read_standard_input(std::string& out);

// The same input read piece by piece, for input too large to hold.
class StreamReader {
 public:
  StreamReader() = default;
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  // `path` as read_stream() takes it; "-" is standard input (left open at the end).
  FileStatus open(const std::string& path);
  // Up to `room` bytes into `into`; `got` is 0 at the end.
  FileStatus read(char* into, std::size_t room, std::size_t& got);
  // Whether the path opened names a regular file, not standard input, a pipe or a device.
  bool named_file() const { return named_file_; }

 private:
  int fd_ = -1;
  bool owned_ = false;
  bool named_file_ = false;
};

}  // namespace kithly::platform
