#include <string>

#include "book/program_files.h"
#include "commands.h"
#include "exchange/card_folder.h"
#include "exchange/folder_sync.h"
#include "files_closed.h"
#include "platform/folder_status.h"
#include "platform/posix_file_system.h"
#include "say.h"

namespace kithly::tool {

int sync(const std::string& directory, const std::string& folder, bool dry_run, bool force) {
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  exchange::CardFolder cards(files, folder);
  const exchange::SyncOutcome outcome =
      exchange::sync_with_folder(program, cards,
                                 {.folder_name = platform::absolute_path(folder),
                                  .dry_run = dry_run,
                                  .force = force,
                                  .say = [](const std::string& line) { say("sync: " + line); }});
  int exit_code = 0;
  if (!outcome.failure.empty()) {
    say("sync: " + outcome.failure);
    exit_code = 2;
  } else if (!outcome.refused.empty()) {
    say("sync: " + outcome.refused + ": nothing was done; --force deletes them");
    exit_code = 1;
  } else {
    say(std::string(dry_run ? "sync: would be, nothing written: " : "sync: ") +
        exchange::sync_summary(outcome));
    if (outcome.left_alone > 0) exit_code = 1;
  }
  return files_closed(program, exit_code);
}

}  // namespace kithly::tool
