#include "platform/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The runner on the real system, a small script standing in for kithly-tool.
namespace kithly::platform {
namespace {

class ToolRunTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(KITHLY_BINARY_DIR) / "tool_run_test" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path script(const std::string& body) {
    const std::filesystem::path path = dir_ / "kithly-tool";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(ToolRunTest, ItsExitCodeAndWhatItSaidOnStandardErrorComeBack) {
  ExecutableRunner tool(
      script("printf '%s|%s\\n' \"$1\" \"$2\" >&2\n"
             "input=$(readlink /proc/$$/fd/0); output=$(readlink /proc/$$/fd/1)\n"
             "echo \"$input $output\" >&2\n"
             "echo 'thrown away'\n"
             "exit 3\n"));
  const ToolRun run = tool.run({"a folder; rm -rf ~", "$HOME"});
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.exit_code, 3);
  // Each argument as it stands, and nothing on its input or output.
  EXPECT_EQ(run.errors, "a folder; rm -rf ~|$HOME\n/dev/null /dev/null\n");
}

TEST_F(ToolRunTest, OnlyTheEndOfALongStandardErrorIsKept) {
  ExecutableRunner tool(script(
      "i=0; while [ $i -lt 2000 ]; do echo 'line after line after line' >&2; i=$((i+1)); done\n"
      "echo 'the summary' >&2\n"));
  const ToolRun run = tool.run({});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors.size(), kKeptErrorBytes);
  EXPECT_TRUE(run.errors.ends_with("line after line\nthe summary\n")) << run.errors;
}

TEST_F(ToolRunTest, AToolThatCannotRunOrIsKilledSaysWhy) {
  const std::filesystem::path path = dir_ / "kithly-tool";
  const std::string killed = path.string() + " was ended by signal 15";
  const std::string missing = "cannot run " + path.string() + ": No such file or directory";
  const std::string unknown = "cannot run the tool: the folder of the program is not known";
  const ToolRun killed_run = ExecutableRunner(script("kill -TERM $$\n")).run({"sync"});
  std::filesystem::remove(path);
  const ToolRun missing_run = ExecutableRunner(path).run({"sync"});
  const ToolRun unknown_run = ExecutableRunner({}).run({"sync"});
  EXPECT_EQ(killed_run.failure, killed);
  EXPECT_EQ(missing_run.failure, missing);
  EXPECT_EQ(unknown_run.failure, unknown);
  for (const ToolRun& run : {killed_run, missing_run, unknown_run}) EXPECT_EQ(run.exit_code, -1);
}

}  // namespace
}  // namespace kithly::platform
