// A data folder that someone else can change is refused before the book is opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

class FolderRefusal : public kithly::testing::FolderTest {
 protected:
  ToolRun tool(const std::string& args, const std::string& as = "") {
    return kithly::testing::run_command(as + kithly::testing::built_program("kithly-tool") + " " +
                                        args + " 2>&1");
  }
};

TEST_F(FolderRefusal, AFolderAnyoneCanChangeIsRefusedWithTheFixAndLeftAlone) {
  const std::string csv = write("one.csv", "LNAME\nSmith\n");
  const std::string book = dir() + "/book";
  ASSERT_EQ(::mkdir(book.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(book.c_str(), 0777), 0);
  for (const std::string& command :
       {"import " + book + " " + csv, "check " + book, "rebuild " + book, "export " + book}) {
    const ToolRun run = tool(command);
    EXPECT_EQ(run.exit_code, 2) << command;
    EXPECT_EQ(run.out, "kithly-tool: the data folder " + book +
                           " can be changed by anyone: chmod 700 " + book + "\n")
        << command;
  }
  EXPECT_TRUE(std::filesystem::is_empty(book));

  ASSERT_EQ(::chmod(book.c_str(), 0700), 0);
  EXPECT_EQ(tool("import " + book + " " + csv).exit_code, 0);
}

// Root may work on any user's folder; another user may not.
TEST_F(FolderRefusal, AFolderOfAnotherUserIsRefusedButNotToRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
  ASSERT_EQ(::chown(dir().c_str(), 4321, 4321), 0);
  EXPECT_EQ(tool("import " + dir() + " " + write("one.csv", "LNAME\nSmith\n")).exit_code, 0);
  const ToolRun other =
      tool("check " + dir(), "setpriv --reuid=65534 --regid=65534 --clear-groups ");
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_EQ(other.out, "kithly-tool: the data folder " + dir() +
                           " belongs to 4321: use a folder of your own, or run as 4321\n");
}

// Run as root on a user's folder, rebuild and import leave every file the user's.
TEST_F(FolderRefusal, RootLeavesTheFilesOfAUsersFolderTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  const std::string csv = write("one.csv", "LNAME\nSmith\n");
  const std::string book = dir() + "/book";
  ASSERT_EQ(::mkdir(book.c_str(), 0700), 0);
  ASSERT_EQ(::chown(book.c_str(), 4321, 4322), 0);
  ASSERT_EQ(tool("import " + book + " " + csv).exit_code, 0);
  ASSERT_EQ(tool("rebuild " + book).exit_code, 0);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(book)) {
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u) << entry.path();
    EXPECT_EQ(st.st_gid, 4322u) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 11u);
}

}  // namespace
