#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

// The cards, lines and rows that an import left out, as they were in its file, kept beside it so
// that they can be mended and imported again. The file is written under a name of its own
// and put in place, over the one an earlier import left, only when it is whole; none is made
// when nothing was left out.
namespace kithly::exchange {

class RejectsFile {
 public:
  RejectsFile(platform::FileSystem& files, std::string path);
  ~RejectsFile();  // removes what keep() did not put in place
  RejectsFile(const RejectsFile&) = delete;
  RejectsFile& operator=(const RejectsFile&) = delete;

  // The next text left out, in file order; the file is made with the first.
  void write(std::string_view text);
  bool any() const { return written_ > 0 || !pending_.empty(); }
  // Syncs the file and puts it in place when anything was written; false, with `error`
  // saying why, when it could not be.
  bool keep(std::string& error);
  const std::string& path() const { return path_; }

 private:
  bool flush();

  platform::FileSystem& files_;
  std::string path_, temp_;
  std::unique_ptr<platform::File> file_;
  std::string pending_;  // written in pieces of a good size
  std::uint64_t written_ = 0;
  platform::FileStatus status_ = platform::FileStatus::ok;
  bool kept_ = false;
};

// The rejects file of the input `path`, for files ending in `extension` ("vcf", "csv"):
// NAME.rejected.vcf beside NAME.vcf, else the path with ".rejected.vcf" added;
// kithly-rejected.vcf in the working folder for input that is not a file of its own
// (standard input, a pipe, a device).
std::string rejects_path(const std::string& path, bool named_file, std::string_view extension);

}  // namespace kithly::exchange
