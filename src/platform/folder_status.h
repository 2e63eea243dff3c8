#pragma once

#include <string>

#include "platform/file_system.h"

namespace kithly::platform {

// ok when `path` is a folder (the working directory when empty); not_found when nothing
// is there, not_regular when something other than a folder is.
FileStatus folder_status(const std::string& path);

// Who owns the folder on the machine's disk, judged for the user the program runs as: root
// may use any user's folder.
FolderOwnership folder_ownership(const std::string& path);

// The path from the root, links followed, of a folder or file that is there; of one that
// is not, the working directory's path and `path`.
std::string absolute_path(const std::string& path);

// True when both paths name one file that is there (through links or other spellings).
bool same_file(const std::string& a, const std::string& b);

}  // namespace kithly::platform
