/*
 * Tests the command line at two levels: a table of argument lists goes straight through the
 * parser, and the built program is run through a shell for its exit code, output and effect on the
 * disk. The shell runs get a temporary HOME and have KITHLY_DIR and XDG_DATA_HOME unset, so that
 * the tester's own settings cannot choose the data folder.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/command_run.h"

namespace kithly::app {
namespace {

using Action = CommandLine::Action;
using testing::built_program;
using testing::run_command;
using testing::TempFolder;

CommandLine parse(std::vector<std::string> args) {
  // Inserted before the pointers are taken, because the insert moves the strings they point to.
  args.insert(args.begin(), "kithly");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // argv ends with a null pointer, as main receives it, and argc does not count it.
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLineTest, OptionsAndWhatIsWrongWithThem) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    // The error text for Action::wrong, the data folder for the other actions.
    std::string folder_or_error;
  };
  // Among the rules these rows fix: the last -d wins, help outranks a version asked for before it,
  // and a stray argument is wrong even with --help after it.
  const Case cases[] = {
      {{}, Action::run, ""},
      {{"-d", "book"}, Action::run, "book"},
      {{"-dbook"}, Action::run, "book"},
      {{"--dir", "book"}, Action::run, "book"},
      {{"--dir=book"}, Action::run, "book"},
      {{"-d", "one", "-d", "two"}, Action::run, "two"},
      {{"--help"}, Action::help, ""},
      {{"-h", "-d", "book"}, Action::help, "book"},
      {{"-V"}, Action::version, ""},
      {{"--version", "--help"}, Action::help, ""},
      {{"--vers"}, Action::version, ""},
      {{"--bogus"}, Action::wrong, "unknown option --bogus"},
      {{"-x"}, Action::wrong, "unknown option -x"},
      {{"-d"}, Action::wrong, "-d needs a folder"},
      {{"--dir"}, Action::wrong, "--dir needs a folder"},
      {{"--dir="}, Action::wrong, "-d needs a folder"},
      {{"book"}, Action::wrong, "unexpected argument book"},
      {{"book", "--help"}, Action::wrong, "unexpected argument book"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(c.action == Action::wrong ? line.error : line.data_folder, c.folder_or_error)
        << shown;
  }
}

// Help, version and a wrong command line are answered before the terminal or any folder
// is touched: run with a home of its own, nothing appears in it.
TEST(CommandLineTest, TheProgramAnswersWithoutTouchingAFile) {
  TempFolder home;
  // Starting inside the temporary home means that a file made under a relative path would show up
  // there too.
  const std::string program = "cd " + home.quoted() +
                              " && env -u KITHLY_DIR -u XDG_DATA_HOME HOME=" + home.quoted() +
                              " TERM=dumb " + built_program("kithly");

  const testing::CommandRun help = run_command(program + " --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, kUsage);
  EXPECT_EQ(help.err, "");

  const testing::CommandRun version = run_command(program + " --version");
  EXPECT_EQ(version.exit_code, 0);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the version number open.
  EXPECT_EQ(version.out.rfind("kithly ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");

  const testing::CommandRun wrong = run_command(program + " --bogus");
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "kithly: unknown option --bogus\nTry 'kithly --help'.\n");

  // Checked once after the three runs, so a file left by any of them fails the test.
  EXPECT_TRUE(home.empty());
}

// Without a terminal the program cannot start, but the data folder it chose is there by
// then, owner-only.
TEST(CommandLineTest, TheDataFolderIsMadeBeforeTheTerminalIsOpened) {
  TempFolder home;
  const testing::CommandRun run =
      run_command("env -u KITHLY_DIR -u XDG_DATA_HOME HOME=" + home.quoted() + " TERM=dumb " +
                  built_program("kithly") + " >/dev/null");
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_EQ(run.err.rfind("kithly: ", 0), 0u) << run.err;
  struct stat info {};
  // Asserted, because the checks below would read a meaningless `info` if the folder were not
  // there.
  ASSERT_EQ(stat((home.path() / ".local/share/kithly").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and keeps the permissions: all for the owner, none for group
  // and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace kithly::app
