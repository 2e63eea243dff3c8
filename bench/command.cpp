#include "command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>

#include "failure.h"
#include "timing.h"

extern char** environ;

namespace kithly::bench {

namespace {

// The benchmark's environment with `changes` laid over it.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const char* equals = std::strchr(*variable, '=');
    const std::size_t name = equals ? static_cast<std::size_t>(equals - *variable + 1) : 0;
    bool changed = false;
    for (const std::string& change : changes)
      changed = changed || (name > 0 && change.compare(0, name, *variable, name) == 0);
    if (!changed) variables.emplace_back(*variable);
  }
  variables.insert(variables.end(), changes.begin(), changes.end());
  return variables;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (std::string& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

int run(const Command& command) {
  const std::string name = std::filesystem::path(command.program).filename().string();
  std::vector<std::string> argument_strings{name};
  argument_strings.insert(argument_strings.end(), command.arguments.begin(),
                          command.arguments.end());
  std::vector<std::string> variable_strings = environment_with(command.environment);
  std::vector<char*> argv = pointers(argument_strings);
  std::vector<char*> envp = pointers(variable_strings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, command.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) fail("cannot start " + command.program + ": " + std::strerror(failed));
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    fail(command.program + " did not finish by itself");
  return WEXITSTATUS(status);
}

double seconds_running(const Command& command, int expected) {
  int code = 0;
  const double taken = seconds([&] { code = run(command); });
  if (code != expected)
    fail(command.program + " " + (command.arguments.empty() ? "" : command.arguments[0]) +
         " exited with " + std::to_string(code));
  return taken;
}

}  // namespace kithly::bench
