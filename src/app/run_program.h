#pragma once

#include <functional>
#include <string>

#include "app/start_up.h"
#include "platform/platform.h"

namespace kithly::app {

struct ProgramEnd {
  int exit_code = 0;
  // Why a stop ended the program, line by line, for standard error; empty otherwise.
  std::string reason;
};

// One run of the program on a platform, with its data files in `directory`: installs the
// platform for the screens, the reports and the data files, runs the main procedure to its
// end (a return, the quit screen, Esc in a stop message or the terminal going away) and
// closes every screen and data file on the way out, whatever ends it. A data file whose
// close fails is told in a stop message, and the run ends with the stop's exit code.
ProgramEnd run_program(
    platform::Platform& platform, const std::string& directory,
    const std::function<void()>& main_procedure = [] { KITHLY(); });

}  // namespace kithly::app
