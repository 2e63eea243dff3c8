#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "book/card_parts.h"
#include "book/card_store.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"

namespace {

namespace fs = std::filesystem;
using kithly::testing::CommandRun;
using kithly::testing::TempFolder;

// Runs the built tool on `args` in a shell, with no KITHLY_DIR and no XDG_DATA_HOME and
// the home given, so that its default folder is known.
CommandRun tool_at_home(const std::string& args, const std::string& home) {
  // `args` goes into the shell line unquoted, so that one string can hold several arguments; a
  // path in it must therefore have no spaces or shell characters. The home stands in single quotes
  // and must contain none itself.
  return kithly::testing::run_command("env -u KITHLY_DIR -u XDG_DATA_HOME HOME='" + home + "' " +
                                      kithly::testing::built_program("kithly-tool") + " " + args);
}

// GoogleTest makes a new fixture object for each test, so no test sees the book of another.
class KithlyTool : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = home_.path() / "book";
    fs::create_directories(dir_);
  }

  CommandRun tool(const std::string& args) { return tool_at_home(args, home_.path().string()); }
  // Puts the file beside the book folder, not in it, so that tests can still ask whether dir_ is
  // empty. The stream is a temporary that closes at the end of its statement, so the text is on
  // file before the tool runs; binary mode keeps the line ends as given.
  std::string write(const std::string& name, const std::string& text) {
    fs::path path = home_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string dir() const { return dir_.string(); }

  TempFolder home_;
  fs::path dir_;
};

// Two people chosen for their edge cases: Anne has a memo with a line break inside quotes, Bob has
// no birthday, and the file order (Smith, Jones) is the reverse of the last-name order of an
// export.
const char* const kPeople =
    "LNAME,FNAME,BDAY,CATEGORY,MEMO\n"
    "Smith,Anne,1970-02-28,friends,\"line one\nline two\"\n"
    "Jones,Bob,,WORK,\n";

TEST_F(KithlyTool, ImportCreatesTheFilesAndExportGivesThePeopleBack) {
  std::string csv = write("people.csv", kPeople);
  CommandRun import = tool("import " + dir() + " " + csv);
  ASSERT_EQ(import.exit_code, 0) << import.out;
  EXPECT_EQ(import.out, "kithly-tool: 2 people imported, 2 categories added\n");
  EXPECT_TRUE(fs::exists(dir_ / "NAMES.DAT"));
  EXPECT_TRUE(fs::exists(dir_ / "SETUP.DAT"));

  CommandRun exported = tool("export " + dir());
  ASSERT_EQ(exported.exit_code, 0) << exported.out;
  std::istringstream lines(exported.out);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header.substr(0, 15), "FULL_NAME,FNAME");
  EXPECT_EQ(first, "Bob Jones,Bob,,Jones,,,,,,,,0,0,0,,,,,,,WORK,,1,\r");

  // What was exported imports again as the same people.
  std::string again = write("again.csv", exported.out);
  fs::create_directories(dir_ / "copy");
  ASSERT_EQ(tool("import " + (dir_ / "copy").string() + " " + again).exit_code, 0);
  EXPECT_EQ(tool("export " + (dir_ / "copy").string()).out, exported.out);

  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  CommandRun rebuild = tool("rebuild " + dir());
  EXPECT_EQ(rebuild.exit_code, 0) << rebuild.err;
  EXPECT_EQ(rebuild.out,
            "kithly-tool: NAMES.DAT: keys rebuilt, 2 records\n"
            "kithly-tool: CATEGORY.DAT: keys rebuilt, 2 records\n"
            "kithly-tool: CARDS.DAT: keys rebuilt, 2 records\n");
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rows that fit come in; one that does not is named, and kept beside the file under its
// header, byte for byte, to be mended and imported again.
TEST_F(KithlyTool, ARowThatDoesNotFitIsLeftOutAndKeptBesideTheFile) {
  const std::string wrong = "Jones,1970-02-30,\"met at\r\nthe fair\"\r\n";
  std::string csv = write("bad.csv", "LNAME,BDAY,MEMO\r\nSmith,,\r\n" + wrong + "Roe,,\r\n");
  const fs::path rejects = home_.path() / "bad.rejected.csv";
  CommandRun import = tool("import " + dir() + " " + csv);
  EXPECT_EQ(import.exit_code, 1);
  EXPECT_EQ(import.out, "kithly-tool: 2 people imported, 0 categories added\n");
  EXPECT_EQ(import.err, "kithly-tool: " + csv +
                            ": line 3, column 2 (BDAY): not a date from 1801-01-01 to 2099-12-31 "
                            "written YYYY-MM-DD, or --MM-DD without a year\n"
                            "kithly-tool: " +
                            csv + ": 1 row left out, kept as they were in " + rejects.string() +
                            "\n");
  EXPECT_EQ(contents(rejects), "LNAME,BDAY,MEMO\r\n" + wrong);
  EXPECT_EQ(fs::status(rejects).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  std::string mended = contents(rejects);
  mended.replace(mended.find("02-30"), 5, "02-28");
  std::ofstream(rejects, std::ios::binary) << mended;
  CommandRun again = tool("import " + dir() + " " + rejects.string());
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, "kithly-tool: 1 person imported, 0 categories added\n");
  EXPECT_FALSE(fs::exists(home_.path() / "bad.rejected.rejected.csv"));
  EXPECT_NE(tool("export " + dir()).out.find(",Jones,,,,,,,1970-02-28,2,February,28,"),
            std::string::npos);

  // --all-or-nothing imports no one and keeps no rejects; the book was made for the row
  // before the wrong one, and is removed again with it.
  fs::create_directories(dir_ / "strict");
  fs::remove(rejects);
  CommandRun strict =
      tool("import " + (dir_ / "strict").string() + " " + csv + " --all-or-nothing");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.out, "");
  EXPECT_NE(strict.err.find("kithly-tool: nothing was imported\n"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir_ / "strict"));
  EXPECT_FALSE(fs::exists(rejects));

  // A file in which no row fits makes no book; one whose header is wrong is not read at all.
  fs::create_directories(dir_ / "other");
  std::string none_fits = write("none.csv", "LNAME,BDAY\nJones,1970-02-30\n");
  EXPECT_EQ(tool("import " + (dir_ / "other").string() + " " + none_fits).exit_code, 1);
  EXPECT_FALSE(fs::exists(dir_ / "other" / "NAMES.DAT"));
  EXPECT_EQ(contents(home_.path() / "none.rejected.csv"), "LNAME,BDAY\nJones,1970-02-30\n");
  std::string unknown = write("unknown.csv", "LNAME,Nick\nJones,Bo\n");
  CommandRun refused = tool("import " + (dir_ / "other").string() + " " + unknown);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "kithly-tool: " + unknown +
                             ": line 1, column 2 (Nick): not a column of NAMES\n"
                             "kithly-tool: nothing was imported\n");
  EXPECT_FALSE(fs::exists(home_.path() / "unknown.rejected.csv"));
}

TEST_F(KithlyTool, CheckSaysWhatIsDamaged) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  CommandRun good = tool("check " + dir());
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.out,
            "kithly-tool: NAMES.DAT: consistent, 2 records\n"
            "kithly-tool: CATEGORY.DAT: consistent, 2 records\n"
            "kithly-tool: SETUP.DAT: consistent, 0 records\n"
            "kithly-tool: CARDS.DAT: consistent, 2 records\n");

  // The last byte of the data file belongs to the last record.
  std::fstream data(dir_ / "NAMES.DAT", std::ios::in | std::ios::out | std::ios::binary);
  data.seekg(-1, std::ios::end);
  char last = static_cast<char>(data.get() ^ 0x55);
  data.seekp(-1, std::ios::end);
  data.put(last);
  data.close();
  CommandRun bad = tool("check " + dir());
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.out.find("kithly-tool: NAMES.DAT: inconsistent"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("kithly-tool: CATEGORY.DAT: consistent"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("NAMES.DAT: slot 2 is damaged"), std::string::npos) << bad.out;

  // The damaged record is named and left out; everyone else is still there.
  CommandRun exported = tool("export " + dir());
  EXPECT_EQ(exported.exit_code, 1);
  EXPECT_NE(exported.err.find("kithly-tool: NAMES.DAT: record 2 is damaged and was left out"),
            std::string::npos)
      << exported.err;
  EXPECT_NE(exported.out.find("Smith"), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("Jones"), std::string::npos) << exported.out;
  fs::remove(dir_ / "NAMES.K01");
  CommandRun rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 1);
  EXPECT_NE(rebuilt.err.find("kithly-tool: NAMES.DAT: 1 damaged record left out of the keys"),
            std::string::npos)
      << rebuilt.err;
  EXPECT_EQ(tool("export " + dir()).exit_code, 1);
}

// A data file cut short: check names what the cut took, rebuild reaches everyone else, and
// neither writes to the file.
TEST_F(KithlyTool, ACutShortDataFileIsNamedAndTheOthersAreReached) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  fs::resize_file(dir_ / "NAMES.DAT", fs::file_size(dir_ / "NAMES.DAT") - 100);
  const std::string cut = contents(dir_ / "NAMES.DAT");
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("kithly-tool: NAMES.DAT: inconsistent (record 2 is missing: NAMES.DAT "
                           "is cut short"),
            std::string::npos)
      << check.out;
  CommandRun rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 1);
  EXPECT_NE(rebuilt.out.find("kithly-tool: NAMES.DAT: keys rebuilt"), std::string::npos)
      << rebuilt.out;
  EXPECT_NE(rebuilt.err.find("kithly-tool: NAMES.DAT: 1 record missing: the file is cut short"),
            std::string::npos)
      << rebuilt.err;
  CommandRun exported = tool("export " + dir());
  EXPECT_NE(exported.out.find("Smith"), std::string::npos) << exported.out;
  EXPECT_EQ(contents(dir_ / "NAMES.DAT"), cut);
}

// What an import killed before it made every file leaves: the files not there yet are
// made by the next start, and are not damage.
TEST_F(KithlyTool, AFileNotMadeYetIsNotDamage) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  // NAMES.DAT stays, and a data file that is still there is what marks the others as not yet made.
  // CATEGORY goes with its side files, since leftovers holding saves would make it a missing file
  // instead.
  fs::remove(dir_ / "SETUP.DAT");
  fs::remove(dir_ / "CATEGORY.DAT");
  fs::remove(dir_ / "CATEGORY.K01");
  fs::remove(dir_ / "CATEGORY.JNL");
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(
      check.out.find("kithly-tool: SETUP.DAT: not there yet; the next start of KITHLY makes it"),
      std::string::npos)
      << check.out;
  CommandRun rebuilt = tool("rebuild " + dir());
  // NAMES is rebuilt and CATEGORY is skipped with a message, which does not count as a failure.
  EXPECT_EQ(rebuilt.exit_code, 0) << rebuilt.out;
  EXPECT_NE(rebuilt.out.find("kithly-tool: CATEGORY.DAT: not there yet"), std::string::npos)
      << rebuilt.out;
  // A data file beside its memo file is missing, not yet to be made.
  fs::remove(dir_ / "NAMES.DAT");
  EXPECT_EQ(tool("check " + dir()).exit_code, 2);
}

// The card store is checked and rebuilt with the other files; an entry whose records do not
// make it whole is named. A book from before the card store has none yet, which is no damage.
TEST_F(KithlyTool, CheckAndRebuildCoverTheCardStore) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  {
    kithly::platform::PosixFileSystem files;
    kithly::book::ProgramFiles program(files, dir());
    kithly::store::KeyedFile& cards = program.cards();
    cards.open();
    ASSERT_EQ(cards.error_code(), 0);
    // Person 2's entry grows a part that does not follow its others.
    kithly::book::fill_part(kithly::book::CRD, 2, 3, std::string(3000, 'x'));
    cards.add();
    ASSERT_EQ(cards.error_code(), 0);
  }
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1) << check.out;
  EXPECT_NE(check.out.find("kithly-tool: CARDS.DAT: consistent, 3 records\n"
                           "kithly-tool: CARDS.DAT: 1 entry not whole\n"
                           "kithly-tool: CARDS.DAT: person 2: part 1 is missing\n"),
            std::string::npos)
      << check.out;
  fs::remove(dir_ / "CARDS.K01");
  CommandRun rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("kithly-tool: CARDS.DAT: keys rebuilt, 3 records\n"),
            std::string::npos)
      << rebuilt.out;

  for (const char* name : {"CARDS.DAT", "CARDS.K01", "CARDS.JNL"}) fs::remove(dir_ / name);
  check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(
      check.out.find("kithly-tool: CARDS.DAT: not there yet; the next start of KITHLY makes it"),
      std::string::npos)
      << check.out;
  rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find("kithly-tool: CARDS.DAT: not there yet"), std::string::npos);
  // The next import makes it, with an entry for each person it adds.
  ASSERT_EQ(tool("import " + dir() + " " + write("more.csv", "LNAME\nCarter\n")).exit_code, 0);
  check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("kithly-tool: CARDS.DAT: consistent, 1 record\n"), std::string::npos)
      << check.out;
}

TEST_F(KithlyTool, CheckNamesStoredDerivedFieldsThatDisagree) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  {
    kithly::platform::PosixFileSystem files;
    kithly::book::ProgramFiles program(files, dir());
    kithly::store::KeyedFile& names = program.names();
    names.open();
    ASSERT_EQ(names.error_code(), 0);
    names.get(1);
    kithly::book::NAM.MONTH = 7;
    kithly::book::NAM.MO_NAME = "Smarch";
    names.put();
    ASSERT_EQ(names.error_code(), 0);
  }
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out,
            "kithly-tool: NAMES.DAT: consistent, 2 records\n"
            "kithly-tool: NAMES.DAT: 1 person whose derived fields disagree with their sources\n"
            "kithly-tool: NAMES.DAT: record 1 (Anne Smith): MONTH disagrees with BDAY\n"
            "kithly-tool: NAMES.DAT: record 1 (Anne Smith): MO_NAME disagrees with BDAY\n"
            "kithly-tool: CATEGORY.DAT: consistent, 2 records\n"
            "kithly-tool: SETUP.DAT: consistent, 0 records\n"
            "kithly-tool: CARDS.DAT: consistent, 2 records\n");
}

// A category is on file as the category key finds it, letter case aside; a blank one is no
// category. The people in one not on file are named, beside the program as without it.
TEST_F(KithlyTool, CheckNamesThePeopleInACategoryNotOnFile) {
  ASSERT_EQ(tool("import " + dir() + " " +
                 write("people.csv",
                       "LNAME,FNAME,CATEGORY\nSmith,Anne,friends\nJones,Bob,work\nRoe,Ann,\n"))
                .exit_code,
            0);
  const std::string named =
      "kithly-tool: NAMES.DAT: 1 person in a category not on file\n"
      "kithly-tool: NAMES.DAT: record 2 (Bob Jones): category NOWHERE is not in CATEGORY.DAT\n";
  {
    kithly::platform::PosixFileSystem files;
    kithly::book::ProgramFiles program(files, dir());
    for (kithly::store::KeyedFile* file : {&program.names(), &program.category()}) {
      file->open();
      ASSERT_EQ(file->error_code(), 0) << file->error_detail();
    }
    for (auto [record, category] : {std::pair{1u, "Friends"}, std::pair{2u, "NOWHERE"}}) {
      program.names().get(record);
      kithly::book::NAM.CATEGORY = category;
      program.names().put();
      ASSERT_EQ(program.names().error_code(), 0);
    }
    CommandRun beside = tool("check " + dir());
    EXPECT_EQ(beside.exit_code, 1) << beside.out;
    EXPECT_TRUE(beside.out.ends_with(named)) << beside.out;
  }
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out,
            "kithly-tool: NAMES.DAT: consistent, 3 records\n"
            "kithly-tool: CATEGORY.DAT: consistent, 2 records\n"
            "kithly-tool: SETUP.DAT: consistent, 0 records\n"
            "kithly-tool: CARDS.DAT: consistent, 3 records\n" +
                named);
}

TEST_F(KithlyTool, FilesThatCannotBeOpened) {
  // In an empty folder no other data file is there to show that the book was begun, so a missing
  // NAMES.DAT is an error here and not a file still to be made.
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(check.out.find("kithly-tool: NAMES.DAT: cannot open (FILE NOT FOUND)"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(tool("export " + dir()).exit_code, 2);
  CommandRun missing = tool("import " + dir() + " " + dir() + "/missing.csv");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, "kithly-tool: " + dir() + "/missing.csv: no such file\n");
}

// A data file that a later KITHLY wrote is named as such by every command, and left as it is.
TEST_F(KithlyTool, AFileOfANewerKithlyIsNamed) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  std::fstream data(dir_ / "NAMES.DAT", std::ios::in | std::ios::out | std::ios::binary);
  for (int copy : {0, 256}) {
    data.seekp(copy + 8);
    data.put(3);
  }
  data.close();
  CommandRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(
      check.out.find("kithly-tool: NAMES.DAT: cannot open (NAMES.DAT IS FROM A NEWER KITHLY)\n"
                     "kithly-tool: NAMES.DAT: format version 3, newer than this KITHLY reads "
                     "(2)\n"),
      std::string::npos)
      << check.out;
  for (const char* command : {"export", "rebuild"}) {
    CommandRun run = tool(std::string(command) + " " + dir());
    EXPECT_EQ(run.exit_code, 2) << command;
    EXPECT_NE(run.err.find("NAMES.DAT IS FROM A NEWER KITHLY"), std::string::npos) << run.err;
  }
}

// The same folder as the program's: -d, a DIR after the command, $KITHLY_DIR,
// $XDG_DATA_HOME/kithly or ~/.local/share/kithly, which only import creates.
TEST_F(KithlyTool, TheDataFolderIsTheProgramsOne) {
  const std::string one = write("one.csv", "LNAME,CATEGORY\nSmith,friends\n");
  const fs::path home_folder = home_.path() / ".local/share/kithly";
  // A check of the default folder fails and must not create it as a side effect.
  EXPECT_EQ(tool("check").exit_code, 2);
  EXPECT_FALSE(fs::exists(home_folder));

  CommandRun import = tool("import " + one);
  ASSERT_EQ(import.exit_code, 0) << import.err;
  EXPECT_EQ(import.out, "kithly-tool: 1 person imported, 1 category added\n");
  // The folder import creates is open to its owner and to no one else.
  EXPECT_EQ(fs::status(home_folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(tool("check").exit_code, 0);

  const std::string home = home_.path().string();
  const std::string program = kithly::testing::built_program("kithly-tool");
  // These two runs cannot use tool(), which takes both variables out of the environment.
  CommandRun xdg = kithly::testing::run_command("env -u KITHLY_DIR XDG_DATA_HOME='" + home +
                                                "/xdg' " + program + " import " + one);
  EXPECT_EQ(xdg.exit_code, 0) << xdg.err;
  EXPECT_TRUE(fs::exists(home_.path() / "xdg/kithly/NAMES.DAT"));
  CommandRun own =
      kithly::testing::run_command("env KITHLY_DIR='" + dir() + "' " + program + " import " + one);
  EXPECT_EQ(own.exit_code, 0) << own.err;
  // The import above put a book into dir_, so each way of naming that folder has to find it.
  EXPECT_EQ(tool("-d " + dir() + " check").exit_code, 0);
  EXPECT_EQ(tool("check --dir=" + dir()).exit_code, 0);
  EXPECT_EQ(tool("check " + dir()).exit_code, 0);

  CommandRun twice = tool("-d " + dir() + " check " + dir());
  EXPECT_EQ(twice.exit_code, 2);
  // rfind with position 0 can match only at the start, so this tests a prefix without searching
  // the rest.
  EXPECT_EQ(twice.err.rfind("kithly-tool: the data folder is given twice", 0), 0u) << twice.err;
}

TEST_F(KithlyTool, HelpVersionAndWrongCommandLines) {
  struct Case {
    std::string args;
    int exit_code;
    std::string out_starts;  // on standard output, or on standard error when the exit code is 2
  };
  const Case cases[] = {
      {"--help", 0, "usage: kithly-tool [-d DIR] COMMAND"},
      {"-h", 0, "usage: kithly-tool [-d DIR] COMMAND"},
      {"check --help", 0, "usage: kithly-tool [-d DIR] check [DIR]\n"},
      {"--help import", 0,
       "usage: kithly-tool [-d DIR] import [DIR] FILE [--vcard] [--skip-existing] "
       "[--ignore-unknown] [--verbose] [--from abook] [--all-or-nothing]\n"},
      {"--version", 0, "kithly-tool "},
      {"", 2, "kithly-tool: no command given\n"},
      {"frobnicate", 2, "kithly-tool: unknown command frobnicate\n"},
      {"--bogus check", 2, "kithly-tool: unknown option --bogus\n"},
      {"-x check", 2, "kithly-tool: unknown option -x\n"},
      {"check --verbose", 2, "kithly-tool: check does not take --verbose\n"},
      {"query x --transliterate", 2, "kithly-tool: query does not take --transliterate\n"},
      {"check -d", 2, "kithly-tool: -d needs a folder\n"},
      {"check one two", 2, "kithly-tool: wrong arguments for check\n"},
      {"import", 2, "kithly-tool: wrong arguments for import\n"},
  };
  for (const Case& c : cases) {
    CommandRun run = tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    const std::string& shown = c.exit_code == 0 ? run.out : run.err;
    EXPECT_EQ(shown.rfind(c.out_starts, 0), 0u) << c.args << ": " << shown;
    EXPECT_EQ(c.exit_code == 0 ? run.err : run.out, "") << c.args;
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
