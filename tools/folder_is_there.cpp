#include "folder_is_there.h"

#include "platform/folder_status.h"
#include "say.h"

namespace kithly::tool {

bool folder_is_there(const std::string& directory) {
  const platform::FileStatus status = platform::folder_status(directory);
  if (status == platform::FileStatus::ok) return true;
  const char* why = status == platform::FileStatus::not_found     ? "no such folder"
                    : status == platform::FileStatus::not_regular ? "not a folder"
                                                                  : "the folder cannot be read";
  say(directory + ": " + why);
  return false;
}

}  // namespace kithly::tool
