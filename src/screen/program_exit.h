#pragma once

// Ending the program from anywhere inside it: thrown by the stop message (Esc), by the quit
// screen and when the terminal goes away, and caught by the program's main procedure, which
// closes the data files and returns the code. Open screens close as it passes.
namespace kithly::screen {

struct ProgramExit {
  int code = 0;
};

}  // namespace kithly::screen
