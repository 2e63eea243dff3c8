#pragma once

#include <memory>
#include <string>

#include "data/keyed_file.h"

namespace kithly::platform {
class FileSystem;
}

// The three data files of the program, bound to the global record buffers NAM, CAT and
// SET. Start-up installs them for the working directory; tests install a fresh set on a
// directory of their own.
namespace kithly::data {

class ProgramFiles {
 public:
  ProgramFiles(platform::FileSystem& files, const std::string& directory);

  KeyedFile& names() { return names_; }
  KeyedFile& category() { return category_; }
  KeyedFile& setup() { return setup_; }

 private:
  KeyedFile names_;
  KeyedFile category_;
  KeyedFile setup_;
};

// Replaces the installed set (closing its files) by a new one, not yet opened.
ProgramFiles& install_program_files(platform::FileSystem& files, const std::string& directory);
// Closes and drops the installed set.
void remove_program_files();
bool program_files_installed();

// Opens a file as start-up does: creates it when it does not exist and rebuilds its keys
// when they must be rebuilt. The error code of the step that failed, 0 when it is open.
int open_or_create(KeyedFile& file);

// The installed files; only while a set is installed.
KeyedFile& NAMES();
KeyedFile& CATEGORY();
KeyedFile& SETUP();

}  // namespace kithly::data
