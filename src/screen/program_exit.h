#pragma once

#include <string>

// Ending the program from anywhere inside it: thrown by the stop message (Esc), by the quit
// screen and when the terminal goes away, and caught by the program's main procedure, which
// closes the data files and returns the code. Open screens close as it passes.
namespace kithly::screen {

// The exit code after a stop message or a run-time error ended the program.
inline constexpr int kStoppedExitCode = 1;

struct ProgramExit {
  int code = 0;
  // Why the program stopped, for standard error once the terminal is given back (the stop
  // box goes with the program's screen); empty after a normal end.
  std::string reason;
};

}  // namespace kithly::screen
