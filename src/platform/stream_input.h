#pragma once

#include <string>

#include "platform/file_system.h"

// Input read to its end, whatever it is: a file, a pipe, a FIFO, a device or the
// program's standard input. Its size is never asked for, since a stream has none.
namespace kithly::platform {

// Everything `path` holds; `is_directory` for a folder. A FIFO waits for its writer.
FileStatus read_stream(const std::string& path, std::string& out);
FileStatus read_standard_input(std::string& out);

}  // namespace kithly::platform
