#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/book_sync.h"
#include "app/command_line.h"
#include "app/run_program.h"
#include "platform/data_folder.h"
#include "platform/posix_file_system.h"
#include "platform/terminal_platform.h"
#include "platform/tool_run.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kWrongCommandLine = 2;

int cannot_start(const std::string& error) {
  std::fprintf(stderr, "kithly: %s\n", error.c_str());
  return kCannotStart;
}

}  // namespace

// KITHLY on the terminal it is started in, with its data files in the data folder.
int main(int argc, char* argv[]) {
  using kithly::app::CommandLine;
  const CommandLine line = kithly::app::parse_command_line(argc, argv);
  switch (line.action) {
    case CommandLine::Action::help:
      std::fputs(kithly::app::kUsage, stdout);
      return 0;
    case CommandLine::Action::version:
      std::printf("kithly %s\n", KITHLY_VERSION);
      return 0;
    case CommandLine::Action::wrong:
      std::fprintf(stderr, "kithly: %s\nTry 'kithly --help'.\n", line.error.c_str());
      return kWrongCommandLine;
    case CommandLine::Action::run:
      break;
  }
  std::string error;
  const std::string folder =
      line.data_folder.empty() ? kithly::platform::default_data_folder(error) : line.data_folder;
  if (folder.empty() || !kithly::platform::make_data_folder(folder, error))
    return cannot_start(error);

  kithly::platform::PosixFileSystem files;
  using kithly::app::ProgramEnd;
  // The terminal is the program's only for the run itself, given back as the run returns: a
  // sync around it finds the terminal as the user left it.
  const auto run = [&](const std::string& sync_failure) -> ProgramEnd {
    std::unique_ptr<kithly::platform::TerminalPlatform> machine =
        kithly::platform::TerminalPlatform::open(files, folder, error);
    if (!machine) {
      return {kCannotStart, (sync_failure.empty() ? "" : sync_failure + "\n") + error};
    }
    return kithly::app::run_program(machine->platform(), folder,
                                    [&] { kithly::app::KITHLY(sync_failure); });
  };
  const std::string vdir = kithly::platform::synced_folder();
  kithly::platform::ExecutableRunner tool(kithly::platform::beside_program("kithly-tool"));
  const ProgramEnd end =
      vdir.empty() ? run({}) : kithly::app::run_synced({tool, folder, vdir}, run);
  std::size_t start = 0;
  while (start < end.reason.size()) {
    const std::size_t stop = std::min(end.reason.find('\n', start), end.reason.size());
    std::fprintf(stderr, "kithly: %s\n", end.reason.substr(start, stop - start).c_str());
    start = stop + 1;
  }
  return end.exit_code;
}
