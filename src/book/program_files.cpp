#include "book/program_files.h"

#include <cassert>

#include "book/globals.h"

namespace kithly::book {

ProgramFiles::ProgramFiles(platform::FileSystem& files, const std::string& directory)
    : files_(files),
      directory_(directory),
      names_(book::names_def(), record_bytes<NamesRecord>(NAM), memo_chars(NAM.MEMO), files,
             directory),
      category_(book::category_def(), record_bytes(CAT), {}, files, directory),
      setup_(book::setup_def(), record_bytes(SET), {}, files, directory),
      cards_(book::cards_def(), record_bytes(CRD), {}, files, directory) {}

std::vector<const store::KeyedFile*> ProgramFiles::close() {
  std::vector<const store::KeyedFile*> failed;
  for (store::KeyedFile* file : {&names_, &category_, &setup_, &cards_}) {
    file->close();
    if (file->error_code() != store::error::kNone) failed.push_back(file);
  }
  return failed;
}

namespace {

std::unique_ptr<ProgramFiles>& installed() {
  static std::unique_ptr<ProgramFiles> files;
  return files;
}

ProgramFiles& current() {
  assert(installed() && "program files are not installed");
  return *installed();
}

}  // namespace

ProgramFiles& install_program_files(platform::FileSystem& files, const std::string& directory) {
  // The old set must go first: make_unique alone would build the new one while the old still had
  // its files.
  installed().reset();
  installed() = std::make_unique<ProgramFiles>(files, directory);
  return *installed();
}

std::vector<const store::KeyedFile*> close_program_files() {
  return current().close();
}

void remove_program_files() {
  installed().reset();
}

ProgramFiles& installed_program_files() {
  return current();
}

int open_or_create(store::KeyedFile& file, bool* made) {
  file.open();
  // Noted now because create() sets a new error code.
  const bool missing = file.error_code() == store::error::kFileNotFound;
  if (made != nullptr) *made = false;
  if (missing) {
    file.create();
    // Stays false when creating failed, so `made` means a new file is really there.
    if (made != nullptr) *made = file.error_code() == store::error::kNone;
  } else if (file.error_code() == store::error::kRebuildKeys)
    file.rebuild_keys();
  return file.error_code();
}

store::KeyedFile& NAMES() {
  return current().names();
}
store::KeyedFile& CATEGORY() {
  return current().category();
}
store::KeyedFile& SETUP() {
  return current().setup();
}
store::KeyedFile& CARDS() {
  return current().cards();
}

}  // namespace kithly::book
