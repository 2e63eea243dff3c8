#include <cstdio>

#include "book/program_files.h"
#include "commands.h"
#include "counted.h"
#include "exit_codes.h"
#include "files_closed.h"
#include "folder_is_there.h"
#include "made_at_next_start.h"
#include "platform/posix_file_system.h"
#include "say.h"

namespace kithly::tool {

namespace {

int file_failure(const store::KeyedFile& file, const char* what) {
  const char* hint =
      file.error_code() == store::error::kRebuildKeys ? " (kithly-tool rebuild)" : "";
  say(file.name() + ": " + what + ": " + file.error_text() + hint);
  return kCannotOpen;
}

}  // namespace

int rebuild(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  int exit_code = kDone;
  for (store::KeyedFile* file : {&program.names(), &program.category(), &program.cards()}) {
    if (made_at_next_start(file->def(), files, directory)) {
      say_made_at_next_start(file->name());
      continue;
    }
    file->open();
    if (file->error_code() != store::error::kNone &&
        file->error_code() != store::error::kRebuildKeys)
      return file_failure(*file, "cannot open");
    file->rebuild_keys();
    if (file->error_code() != store::error::kNone) return file_failure(*file, "cannot rebuild");
    std::printf("kithly-tool: %s: keys rebuilt, %s\n", file->name().c_str(),
                counted(file->record_count(), "record", "records").c_str());
    const std::uint32_t missing = file->missing_records();
    if (missing > 0) {
      say(file->name() + ": " + counted(missing, "record", "records") +
          " missing: the file is cut short (kithly-tool check names them)");
      exit_code = kNotConsistent;
    }
    const std::size_t damaged = file->damaged_records().size();
    if (damaged > 0) {
      say(file->name() + ": " + counted(damaged, "damaged record", "damaged records") +
          " left out of the keys; the data file keeps them (kithly-tool check names them)");
      exit_code = kNotConsistent;
    }
  }
  return files_closed(program, exit_code);
}

}  // namespace kithly::tool
