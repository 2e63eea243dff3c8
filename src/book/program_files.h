#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/keyed_file.h"

namespace kithly::platform {
class FileSystem;
}

// The data files of the program, bound to the global record buffers NAM, CAT, SET and CRD.
// Start-up installs them for the working directory; tests install a fresh set on a
// directory of their own.
namespace kithly::book {

class ProgramFiles {
 public:
  ProgramFiles(platform::FileSystem& files, const std::string& directory);

  store::KeyedFile& names() { return names_; }
  store::KeyedFile& category() { return category_; }
  store::KeyedFile& setup() { return setup_; }
  // The card store beside NAMES (card_store.h).
  store::KeyedFile& cards() { return cards_; }
  platform::FileSystem& file_system() { return files_; }
  const std::string& directory() const { return directory_; }

  // Closes every file, each whatever became of the others. Returns the files whose close
  // failed, in order, each keeping its error: their saves are kept (in the log, or applied
  // at the next open), but the disk refused a last write or sync, as a failing disk does.
  std::vector<const store::KeyedFile*> close();

 private:
  platform::FileSystem& files_;
  std::string directory_;
  store::KeyedFile names_;
  store::KeyedFile category_;
  store::KeyedFile setup_;
  store::KeyedFile cards_;
};

// Replaces the installed set (closing its files) by a new one, not yet opened.
ProgramFiles& install_program_files(platform::FileSystem& files, const std::string& directory);
// Closes the installed set's files (ProgramFiles::close()).
std::vector<const store::KeyedFile*> close_program_files();
// Closes and drops the installed set.
void remove_program_files();
// The installed set; only while one is installed.
ProgramFiles& installed_program_files();

// Opens a file as start-up does: creates it when it does not exist and rebuilds its keys
// when they must be rebuilt. The error code of the step that failed, 0 when it is open;
// `made`, when given, tells whether the file was created.
int open_or_create(store::KeyedFile& file, bool* made = nullptr);

// The installed files; only while a set is installed.
store::KeyedFile& NAMES();
store::KeyedFile& CATEGORY();
store::KeyedFile& SETUP();
// Closed while the program goes on without its card store (start_up.cpp).
store::KeyedFile& CARDS();

}  // namespace kithly::book
