#pragma once

#include <filesystem>
#include <string>

// Runs one of the built programs through the shell, for tests of their command lines.
namespace kithly::testing {

struct CommandRun {
  int exit_code = -1;  // -1 when it did not end normally
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs `command` (a shell command line) with its standard input empty.
CommandRun run_command(const std::string& command);

// The path of a program built beside the tests, quoted for the shell.
std::string built_program(const std::string& name);

// A fresh empty folder under the temporary directory, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path quoted for the shell.
  std::string quoted() const;
  bool empty() const { return std::filesystem::is_empty(path_); }

 private:
  std::filesystem::path path_;
};

}  // namespace kithly::testing
