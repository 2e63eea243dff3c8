#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "book/globals.h"
#include "book/program_files.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"
#include "support/person.h"

// check on the files a program killed after a save leaves: what every write put there, with
// the save in the log and not yet in the data file.
namespace {

namespace fs = std::filesystem;
using kithly::testing::CommandRun;
using kithly::testing::TempFolder;

CommandRun tool(const std::string& args, const TempFolder& home) {
  return kithly::testing::run_command("env -u KITHLY_DIR -u XDG_DATA_HOME HOME='" +
                                      home.path().string() + "' " +
                                      kithly::testing::built_program("kithly-tool") + " " + args);
}

TEST(CheckAfterCrash, ABookKilledAfterASaveIsConsistentWithANoteOfTheNextStart) {
  TempFolder home;
  const fs::path book = home.path() / "book";
  const fs::path killed = home.path() / "killed";
  fs::create_directories(book);
  fs::create_directories(killed);
  ::chmod(killed.c_str(), 0700);
  const fs::path csv = home.path() / "people.csv";
  std::ofstream(csv) << "LNAME,FNAME,MEMO\nSmith,Anne,a memo\nJones,Bob,\n";
  ASSERT_EQ(tool("import " + book.string() + " " + csv.string(), home).exit_code, 0);
  {
    kithly::platform::PosixFileSystem files;
    kithly::book::ProgramFiles program(files, book.string());
    program.names().open();
    ASSERT_EQ(program.names().error_code(), 0) << program.names().error_detail();
    kithly::book::NAM = kithly::testing::names_record({.fname = "Carl", .lname = "Brown"});
    program.names().add();
    ASSERT_EQ(program.names().error_code(), 0) << program.names().error_detail();
    // The files as they are while the program runs, which is what a kill leaves.
    for (const fs::directory_entry& file : fs::directory_iterator(book))
      fs::copy_file(file.path(), killed / file.path().filename());
    program.close();
  }
  CommandRun check = tool("check " + killed.string(), home);
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(
      check.out.find("kithly-tool: NAMES.DAT: consistent, 3 records\n"
                     "kithly-tool: NAMES.DAT: note: NAMES.JNL holds saves not yet in "
                     "NAMES.DAT: the next start of KITHLY applies them and rebuilds the keys\n"),
      std::string::npos)
      << check.out;

  // The next start applies them, and nothing is left to note.
  ASSERT_EQ(tool("rebuild " + killed.string(), home).exit_code, 0);
  CommandRun after = tool("check " + killed.string(), home);
  EXPECT_EQ(after.exit_code, 0) << after.out;
  EXPECT_EQ(after.out.find("note:"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("kithly-tool: NAMES.DAT: consistent, 3 records\n"), std::string::npos)
      << after.out;
}

}  // namespace
