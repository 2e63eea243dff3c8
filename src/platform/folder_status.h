#pragma once

#include <string>

#include "platform/file_system.h"

namespace kithly::platform {

// ok when `path` is a folder (the working directory when empty); not_found when nothing
// is there, not_regular when something other than a folder is.
FileStatus folder_status(const std::string& path);

}  // namespace kithly::platform
