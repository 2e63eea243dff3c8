#pragma once

#include <string>
#include <vector>

// Whole programs run as a user runs them from the shell.
namespace kithly::bench {

struct Command {
  std::string program;                        // its path
  std::vector<std::string> arguments;         // after its name
  std::string output;                         // the file its standard output goes to, made anew
  std::vector<std::string> environment = {};  // NAME=VALUE, over the benchmark's own
};

// Runs `command` to its end; its exit code. Throws Failure when it cannot be started or
// does not exit by itself.
int run(const Command& command);

// The seconds `command` takes from its start to its end, after checking its exit code is
// `expected`.
double seconds_running(const Command& command, int expected = 0);

}  // namespace kithly::bench
