// A disk that refuses the last writes or syncs of closing the files: the command's saves
// are kept, but it names the file and exits with 2. The fault is the system's own, made by
// strace at the data file's calls.
#include <gtest/gtest.h>

#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

const std::string kMails = KITHLY_SOURCE_DIR "/tests/exchange/mails/";

class CloseErrors : public kithly::testing::FolderTest {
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
  // The command with the `nth` call of `call` on NAMES.DAT failing with EIO. The leak
  // checker of a sanitized build cannot run under a tracer.
  ToolRun tool_failing(const std::string& call, int nth, const std::string& args) {
    return kithly::testing::run_command("ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -P " +
                                        book() + "/NAMES.DAT -e trace=fsync,pwrite64 -e inject=" +
                                        call + ":error=EIO:when=" + std::to_string(nth) + " " +
                                        kithly::testing::built_program("kithly-tool") + " " + args);
  }
};

// On a book of one, adding one more writes the new slot and syncs the file as it grows; the
// close then syncs the slots, writes the header and syncs it.
TEST_F(CloseErrors, EachWriteAndSyncOfTheCloseIsToldAndTheSavesAreKept) {
  const struct {
    const char* call;
    int nth;
  } faults[] = {{"fsync", 2}, {"pwrite64", 2}, {"fsync", 3}};
  const struct {
    std::string args;
    std::string said;
    std::string person;
  } commands[] = {
      {"import " + book() + " " + write("b.csv", "LNAME,FNAME\nJones,Bob\n"),
       "kithly-tool: 1 person imported, 0 categories added\n", "Bob Jones"},
      {"add-email " + book() + " < " + kMails + "mutt.eml",
       "kithly-tool: added Jörg Müller <joerg@example.de>\n", "Jörg Müller"},
  };
  const std::string first = write("a.csv", "LNAME,FNAME\nSmith,Ann\n");
  for (const auto& command : commands) {
    for (const auto& fault : faults) {
      SCOPED_TRACE(command.args + " with " + fault.call + " " + std::to_string(fault.nth));
      std::filesystem::remove_all(book());
      std::filesystem::create_directories(book());
      ASSERT_EQ(tool("import " + book() + " " + first).exit_code, 0);
      ToolRun run = tool_failing(fault.call, fault.nth, command.args);
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, command.said);
      EXPECT_NE(run.err.find("kithly-tool: NAMES.DAT: cannot close: I/O ERROR; every save is "
                             "kept, but the disk may be failing\n"),
                std::string::npos)
          << run.err;
      EXPECT_NE(tool("export " + book()).out.find(command.person), std::string::npos);
      // The next open applies what the log kept.
      EXPECT_EQ(tool("rebuild " + book()).exit_code, 0);
      EXPECT_EQ(tool("check " + book()).exit_code, 0);
    }
  }
}

}  // namespace
