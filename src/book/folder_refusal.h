#pragma once

#include <string>

namespace kithly::platform {
class FileSystem;
}

namespace kithly::book {

// Why a data folder must not hold the book, and the fix: anyone else who can change its
// files could change the book behind the user's back. Both texts are empty when it may.
struct FolderRefusal {
  std::string stop;    // short, for the program's stop message
  std::string reason;  // whole, for standard error and the tool
};

// A folder that is not there is not refused here: opening it says what is wrong.
FolderRefusal folder_refusal(platform::FileSystem& files, const std::string& directory);

}  // namespace kithly::book
