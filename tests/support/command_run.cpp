/*
 * Runs shell commands for tests, returning their output, error text and exit code separately, and
 * provides temporary folders that are deleted along with their owner.
 */
#include "support/command_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kithly::testing {

CommandRun run_command(const std::string& command) {
  CommandRun run;
  TempFolder errors;
  const std::filesystem::path err_file = errors.path() / "stderr";
  // The parentheses make the redirections cover a compound command as a whole, such as both halves
  // of "a; b". The empty input keeps it from waiting on a terminal.
  const std::string line = "(" + command + ") </dev/null 2>'" + err_file.string() + "'";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, got);
  // Waits for the shell to end, so the error file is read only afterwards.
  const int status = pclose(pipe);
  // -1 marks a shell that did not exit normally, such as one ended by a signal.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

std::string built_program(const std::string& name) {
  return "'" + std::string(KITHLY_BINARY_DIR) + "/" + name + "'";
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kithly-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

std::string TempFolder::quoted() const {
  std::string text = "'";
  text += path_.string();
  text += '\'';
  return text;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace kithly::testing
