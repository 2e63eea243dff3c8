#pragma once

#include <functional>
#include <string>

// The folder that holds the data files, shared by the program and its tool.
namespace kithly::platform {

// Looks up an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The folder used when none is given: $KITHLY_DIR, else $XDG_DATA_HOME/kithly, else
// $HOME/.local/share/kithly. Empty values count as unset, and an XDG_DATA_HOME that is not
// an absolute path is ignored, as the XDG base directory rules ask; so is such a HOME.
// Empty, with `error` set, when none of them names a folder.
std::string default_data_folder(const Environment& environment, std::string& error);
// The same from the process's own environment.
std::string default_data_folder(std::string& error);

// The vCard folder $KITHLY_SYNC names, that the book is synced with at start and at exit;
// empty when it is not set or empty.
std::string synced_folder();

// Creates the folder, and any missing folder above it, readable by the owner only; a
// folder that exists is left as it is. False with `error` set when it cannot be made or
// something other than a folder is in the way.
bool make_data_folder(const std::string& folder, std::string& error);

}  // namespace kithly::platform
