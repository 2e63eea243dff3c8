#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/run_program.h"
#include "platform/posix_file_system.h"
#include "platform/terminal_platform.h"

// KITHLY on the terminal it is started in, with its data files in the working directory.
int main() {
  kithly::platform::PosixFileSystem files;
  std::string error;
  std::unique_ptr<kithly::platform::TerminalPlatform> machine =
      kithly::platform::TerminalPlatform::open(files, error);
  if (!machine) {
    std::fprintf(stderr, "kithly: %s\n", error.c_str());
    return 1;
  }
  const kithly::app::ProgramEnd end = kithly::app::run_program(machine->platform(), ".");
  machine.reset();  // gives the terminal back before the program ends
  std::size_t start = 0;
  while (start < end.reason.size()) {
    const std::size_t stop = std::min(end.reason.find('\n', start), end.reason.size());
    std::fprintf(stderr, "kithly: %s\n", end.reason.substr(start, stop - start).c_str());
    start = stop + 1;
  }
  return end.exit_code;
}
