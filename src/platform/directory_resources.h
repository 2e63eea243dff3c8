#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kithly::platform {

// Resources read from the first of a list of directories that holds the file. Names are
// plain file names; one with a slash or "..", or that is not a regular file, is not found.
class DirectoryResources : public Resources {
 public:
  explicit DirectoryResources(std::vector<std::filesystem::path> directories)
      : directories_(std::move(directories)) {}
  std::optional<std::string> read_resource(const std::string& name) override;

 private:
  std::vector<std::filesystem::path> directories_;
};

// The directory of the running program, from /proc/self/exe; empty when unknown.
std::filesystem::path program_directory();

// Where the program's own files, such as the help file, are looked for: beside the program
// (as in the build tree), then in the share folder of the installed program, found from the
// program's directory so that a package installed under another prefix finds it too.
std::vector<std::filesystem::path> program_resource_directories();

}  // namespace kithly::platform
