// A sync of the data file that the disk fails: after it the system may count the pages it
// lost as written, so the command writes nothing more to the file, the log stays for the
// next start, and the command exits with 2. The fault is the system's own, made by strace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

class FailedSync : public kithly::testing::FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    if (kithly::testing::run_command("strace -o /dev/null true").exit_code != 0)
      GTEST_SKIP() << "strace cannot trace here";
  }
  std::string book() const { return dir() + "/book"; }
  ToolRun tool(const std::string& args) {
    return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args);
  }
};

TEST_F(FailedSync, NothingIsWrittenToTheDataFileAfterItsSyncFailed) {
  std::filesystem::create_directories(book());
  ASSERT_EQ(tool("import " + book() + " " + write("a.csv", "LNAME,FNAME\nSmith,Ann\n")).exit_code,
            0);
  const std::string trace = dir() + "/trace";
  // The leak checker of a sanitized build cannot run under a tracer.
  ToolRun run = kithly::testing::run_command(
      "ASAN_OPTIONS=detect_leaks=0 strace -f -o " + trace + " -P " + book() +
      "/NAMES.DAT -e trace=fsync,pwrite64 -e inject=fsync:error=EIO:when=1 " +
      kithly::testing::built_program("kithly-tool") + " import " + book() + " " +
      write("b.csv", "LNAME,FNAME\nJones,Bob\nBrown,Cy\n"));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("NAMES.DAT: saving the people: I/O ERROR; no one was imported"),
            std::string::npos)
      << run.err;
  std::ifstream in(trace);
  std::stringstream calls;
  calls << in.rdbuf();
  const std::string traced = calls.str();
  const std::size_t failed = traced.find("(INJECTED)");
  ASSERT_NE(failed, std::string::npos) << traced;
  const std::string after = traced.substr(failed);
  EXPECT_EQ(after.find("pwrite64("), std::string::npos) << traced;
  EXPECT_EQ(after.find("fsync("), std::string::npos) << traced;
  // The next open applies the log and finds the book as it was.
  EXPECT_EQ(tool("rebuild " + book()).exit_code, 0);
  EXPECT_EQ(tool("check " + book()).exit_code, 0);
  const std::string people = tool("export " + book()).out;
  EXPECT_NE(people.find("Ann Smith"), std::string::npos) << people;
  EXPECT_EQ(people.find("Jones"), std::string::npos) << people;
}

}  // namespace
