#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Running another program of ours, such as kithly-tool, and waiting for it to end: run
// directly, never through a shell, with nothing on its input and its output thrown away;
// what it says on standard error is kept for the caller.
namespace kithly::platform {

struct ToolRun {
  // Why the program could not be run, or was ended by a signal; empty when it ran to its
  // end, whatever its exit code.
  std::string failure;
  int exit_code = -1;
  // The end of what it wrote to standard error, at most kKeptErrorBytes of it.
  std::string errors;
};

inline constexpr std::size_t kKeptErrorBytes = 4096;

class ToolRunner {
 public:
  virtual ~ToolRunner() = default;
  // Runs the tool with these arguments (the program's name not among them) and waits.
  virtual ToolRun run(const std::vector<std::string>& arguments) = 0;
};

// The executable at a fixed path: never looked for on PATH, where an entry could make it
// someone else's program.
class ExecutableRunner : public ToolRunner {
 public:
  explicit ExecutableRunner(std::filesystem::path executable)
      : executable_(std::move(executable)) {}
  ToolRun run(const std::vector<std::string>& arguments) override;

 private:
  std::filesystem::path executable_;
};

// `name` in the folder of the running program, where the package and the build put
// kithly and kithly-tool side by side; empty when that folder is not known.
std::filesystem::path beside_program(const std::string& name);

}  // namespace kithly::platform
