/*
 * Reads a named resource by trying directories in order, and works out which directories suit the
 * running program. A directory whose file is missing, won't open or fails in reading is passed
 * over for the next.
 */
#include "platform/directory_resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace kithly::platform {

std::optional<std::string> DirectoryResources::read_resource(const std::string& name) {
  // Without a slash or a dot name, the joined path stays directly inside the directory.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return std::nullopt;
  }
  for (const std::filesystem::path& directory : directories_) {
    const std::filesystem::path path = directory / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) continue;
    // An empty file gives an empty string, not nullopt.
    return std::move(content).str();
  }
  return std::nullopt;
}

std::filesystem::path program_directory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path();
}

std::vector<std::filesystem::path> program_resource_directories() {
  const std::filesystem::path beside = program_directory();
  if (beside.empty()) return {};
  // lexically_normal folds any ".." by text alone, without asking the disk.
  return {beside, (beside / KITHLY_SHARE_FROM_BIN).lexically_normal()};
}

}  // namespace kithly::platform
