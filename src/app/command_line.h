#pragma once

#include <string>

// The program's command line: kithly [-d DIR] [--help] [--version].
namespace kithly::app {

struct CommandLine {
  enum class Action { run, help, version, wrong };
  Action action = Action::run;
  std::string data_folder;  // from -d; empty when the default folder is to be used
  std::string error;        // what is wrong, when the action is `wrong`
};

CommandLine parse_command_line(int argc, char* argv[]);

// What --help prints.
extern const char* const kUsage;

}  // namespace kithly::app
