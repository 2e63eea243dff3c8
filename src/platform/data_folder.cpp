#include "platform/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kithly::platform {
namespace {

std::string value_of(const Environment& environment, const char* name) {
  const char* value = environment(name);
  return value != nullptr ? value : "";
}

// stat follows symbolic links, so a link to a folder counts as one.
bool is_folder(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string default_data_folder(const Environment& environment, std::string& error) {
  if (std::string own = value_of(environment, "KITHLY_DIR"); !own.empty()) return own;
  if (std::string data_home = value_of(environment, "XDG_DATA_HOME");
      !data_home.empty() && data_home.front() == '/')
    return (std::filesystem::path(data_home) / "kithly").string();
  const std::string home = value_of(environment, "HOME");
  // A relative HOME would put the book under whatever folder the program starts in.
  if (!home.empty() && home.front() == '/')
    return (std::filesystem::path(home) / ".local/share/kithly").string();
  error = std::string("no data folder: HOME is ") +
          (home.empty() ? "not set" : "not an absolute path") +
          " (give one with -d DIR or KITHLY_DIR)";
  return "";
}

std::string default_data_folder(std::string& error) {
  return default_data_folder([](const char* name) { return std::getenv(name); }, error);
}

bool make_data_folder(const std::string& folder, std::string& error) {
  std::filesystem::path path;
  for (const std::filesystem::path& part : std::filesystem::path(folder)) {
    path /= part;
    // Each prefix is tried from the top: a/b/c makes a, a/b, then a/b/c. An existing folder may
    // fail with something other than EEXIST, such as a read-only file system, hence the is_folder
    // test.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST || is_folder(path)) continue;
    error = "cannot create the data folder " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // EEXIST also comes back for a plain file, so the last part still has to be checked.
  if (is_folder(folder)) return true;
  error = "the data folder " + folder + " is not a folder";
  return false;
}

std::string synced_folder() {
  const char* folder = std::getenv("KITHLY_SYNC");
  return folder != nullptr ? folder : "";
}

}  // namespace kithly::platform
