#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

// Files read and written whole: written under a hidden name of their own beside the file,
// synced, and renamed over it, so that a reader, or a crash, finds the old file or the new one
// and never a part.
namespace kithly::exchange {

// The bytes of the file at `path`; `too_long` when it holds more than `limit` bytes (nothing
// read then).
platform::FileStatus read_whole_file(platform::FileSystem& files, const std::string& path,
                                     std::uint64_t limit, std::string& bytes, bool& too_long);

// Puts `bytes` in place as `name` in `directory` (".NAME.tmp" first). The rename is durable
// once the directory is synced, which the caller does after its last file.
platform::FileStatus replace_whole_file(platform::FileSystem& files, const std::string& directory,
                                        const std::string& name, std::string_view bytes);

}  // namespace kithly::exchange
