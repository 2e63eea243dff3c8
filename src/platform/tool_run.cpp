#include "platform/tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/directory_resources.h"

extern char** environ;

namespace kithly::platform {
namespace {

// The tool starts with every signal let through and the ones that end a program at their
// defaults, whatever the program had made of them.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
      sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  // Nothing on standard input, standard output thrown away, standard error to `errors`.
  void set_streams(int errors) {
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, errors, STDERR_FILENO);
  }

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

// Reads the pipe to its end, keeping only its last kKeptErrorBytes.
std::string tail_of(int fd) {
  std::string kept;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    kept.append(buffer, static_cast<std::size_t>(got));
    if (kept.size() > 2 * kKeptErrorBytes) kept.erase(0, kept.size() - kKeptErrorBytes);
  }
  if (kept.size() > kKeptErrorBytes) kept.erase(0, kept.size() - kKeptErrorBytes);
  return kept;
}

}  // namespace

ToolRun ExecutableRunner::run(const std::vector<std::string>& arguments) {
  ToolRun result;
  const std::string path = executable_.string();
  if (executable_.empty()) {
    result.failure = "cannot run the tool: the folder of the program is not known";
    return result;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    result.failure = "cannot run " + path + ": " + std::strerror(errno);
    return result;
  }
  SpawnSettings settings;
  settings.set_streams(errors[1]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), settings.actions(), settings.attributes(),
                                  argv.data(), environ);
  ::close(errors[1]);
  if (spawned != 0) {
    ::close(errors[0]);
    result.failure = "cannot run " + path + ": " + std::strerror(spawned);
    return result;
  }
  result.errors = tail_of(errors[0]);
  ::close(errors[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    result.failure = "cannot wait for " + path + ": " + std::strerror(errno);
    return result;
  }
  if (WIFSIGNALED(status))
    result.failure = path + " was ended by signal " + std::to_string(WTERMSIG(status));
  else
    result.exit_code = WEXITSTATUS(status);
  return result;
}

std::filesystem::path beside_program(const std::string& name) {
  const std::filesystem::path folder = program_directory();
  if (folder.empty()) return {};
  return folder / name;
}

}  // namespace kithly::platform
