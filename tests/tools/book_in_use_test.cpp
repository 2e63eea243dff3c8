// The commands that write need the folder to themselves: beside KITHLY they say so.
#include <gtest/gtest.h>

#include <string>

#include "book/program_files.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"
#include "support/folder_test.h"

namespace {

using ToolRun = kithly::testing::CommandRun;

class BookInUse : public kithly::testing::FolderTest {
 protected:
  ToolRun tool(const std::string& args) {
    return kithly::testing::run_command(kithly::testing::built_program("kithly-tool") + " " + args +
                                        " 2>&1");
  }
};

TEST_F(BookInUse, ImportAndAddEmailSayThatKithlyHasTheFolderOpen) {
  ASSERT_EQ(tool("import " + dir() + " " + write("one.csv", "LNAME\nSmith\n")).exit_code, 0);
  kithly::platform::PosixFileSystem files;
  kithly::book::ProgramFiles program(files, dir());
  program.names().open();
  ASSERT_EQ(program.names().error_code(), 0) << program.names().error_detail();
  ToolRun import = tool("import " + dir() + " " + write("two.csv", "LNAME\nJones\n"));
  EXPECT_EQ(import.exit_code, 2);
  EXPECT_EQ(import.out,
            "kithly-tool: KITHLY has the folder open: close it and import again; no one was "
            "imported\n");
  EXPECT_EQ(tool("find " + dir() + " Jones").exit_code, 1);

  ToolRun add = tool("add-email " + dir() + " < " +
                     write("mail.eml", "From: Bob Jones <bob@example.net>\n\nHello\n"));
  EXPECT_EQ(add.exit_code, 2);
  EXPECT_EQ(add.out,
            "kithly-tool: KITHLY has the folder open: close it and add the sender again\n");
  EXPECT_EQ(tool("find " + dir() + " Jones").exit_code, 1);
}

}  // namespace
