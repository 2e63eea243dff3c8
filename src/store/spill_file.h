#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/file_system.h"
#include "store/file_errors.h"

namespace kithly::store {

// A work file in the data folder for sorted runs of key entries too many to keep in
// memory. It is made on the first write, in place of one a crash left behind and never
// through a symbolic link, and removed when done with.
class SpillFile {
 public:
  SpillFile(platform::FileSystem& files, std::string path);
  ~SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Writes `bytes` at the end; `at` is where they start.
  Status append(std::span<const std::uint8_t> bytes, std::uint64_t& at);
  // Reads exactly `out.size()` bytes written before at `at`.
  Status read(std::uint64_t at, std::span<std::uint8_t> out);

 private:
  platform::FileSystem& files_;
  std::string path_;
  std::unique_ptr<platform::File> file_;
  std::uint64_t end_ = 0;
};

}  // namespace kithly::store
