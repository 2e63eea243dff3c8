#pragma once

#include <functional>
#include <string>

#include "app/run_program.h"
#include "platform/tool_run.h"

// Keeping the book in step with a folder of vCards (KITHLY_SYNC): kithly-tool sync runs
// before the program opens its files and again after it has closed them.
namespace kithly::app {

struct BookSync {
  platform::ToolRunner& tool;  // kithly-tool
  std::string data_folder;
  std::string vdir;  // as the user gave it: a relative one is relative to where KITHLY started
};

// Runs `kithly-tool sync -d DATA_FOLDER VDIR` and waits for it to end. Empty when the sync
// worked; otherwise the line that says why not, with no character in it that a terminal
// would obey.
std::string sync_book(const BookSync& sync);

// One run of the program between two syncs. `run` gets the first sync's failure (empty when
// it worked) to tell the user; when the last sync fails, the run ends with exit code 1 and
// its line goes to the reason.
ProgramEnd run_synced(const BookSync& sync,
                      const std::function<ProgramEnd(const std::string& start_failure)>& run);

}  // namespace kithly::app
