// The tool on files that are not what they seem, streams, and printed reports as PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "platform/posix_file_system.h"
#include "support/command_run.h"
#include "support/folder_test.h"
#include "support/poppler.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = kithly::testing::CommandRun;

// Runs the built tool on `args` in a shell, both outputs captured; `before` goes in front
// of the command (a cd, settings).
ToolRun tool(const std::string& args, const std::string& before = "") {
  // `before` is put directly in front of the program, so it must end in a blank: "PAPERSIZE=a4 "
  // sets the variable for this one command.
  return kithly::testing::run_command(before + kithly::testing::built_program("kithly-tool") + " " +
                                      args + " 2>&1");
}

class KithlyToolFiles : public kithly::testing::FolderTest {};

// Anne's memo is a quoted field with a line break inside, so the lines after the heading hold two
// people, not three. Bob has no birthday, and the two categories differ, which gives the "2
// categories added" of a first import.
const char* const kPeople =
    "LNAME,FNAME,BDAY,CATEGORY,MEMO\n"
    "Smith,Anne,1970-02-28,friends,\"line one\nline two\"\n"
    "Jones,Bob,,WORK,\n";

TEST_F(KithlyToolFiles, PdfMakesAPagePerPrintedPageOnTheMachinesPaper) {
  if (!kithly::testing::have_poppler()) GTEST_SKIP() << "poppler-utils are not installed";
  // Two reports, each after its printer check.
  write("KITHLY.PRN", "\rAll Addresses\r\n\r\f\r   page 2\r\n\r\f\r\rCOMPANIES\r\n\r\f\r");
  ToolRun made = tool("-d " + dir() + " pdf out.pdf", "cd " + dir() + " && PAPERSIZE=letter ");
  ASSERT_EQ(made.exit_code, 0) << made.out;
  EXPECT_EQ(made.out, "kithly-tool: 3 pages\n");
  const std::string out = (dir_ / "out.pdf").string();
  EXPECT_EQ(kithly::testing::pdf_page_count(out), 3);
  EXPECT_EQ(kithly::testing::pdf_page_size(out), "612 x 792 pts (letter)");
  EXPECT_EQ(kithly::testing::pdf_page_text(out, 2, 11), std::vector<std::string>{"   page 2"});

  // A folder stands for its KITHLY.PRN.
  ToolRun a4 = tool("pdf " + dir() + " " + dir() + "/a4.pdf", "PAPERSIZE=a4 ");
  ASSERT_EQ(a4.exit_code, 0) << a4.out;
  EXPECT_EQ(kithly::testing::pdf_page_size((dir_ / "a4.pdf").string()), "595.28 x 841.89 pts (A4)");
  EXPECT_EQ(kithly::testing::pdf_page_text((dir_ / "a4.pdf").string(), 3, 9),
            std::vector<std::string>{"COMPANIES"});
}

TEST_F(KithlyToolFiles, PdfOfNothingPrintedOrOverThePrintedFileMakesNoFile) {
  // A file with nothing but carriage returns exists and can be read but holds no page, which gives
  // 1; a file that is not there gives 2.
  ToolRun checks = tool("pdf " + write("checks.prn", "\r\r") + " " + dir() + "/out.pdf");
  EXPECT_EQ(checks.exit_code, 1);
  EXPECT_EQ(checks.out, "kithly-tool: " + dir() + "/checks.prn: no page was printed\n");
  ToolRun missing = tool("pdf " + dir() + "/none.prn " + dir() + "/out.pdf");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "kithly-tool: " + dir() + "/none.prn: no such file\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
  EXPECT_EQ(tool("pdf").exit_code, 2);
  const std::string printed = write("KITHLY.PRN", "report\f\r");
  // The extra "/./" spells the same file in another way, so a comparison of the two paths as text
  // would not notice that the output is the input.
  ToolRun itself = tool("pdf " + printed + " " + dir() + "/./KITHLY.PRN");
  EXPECT_EQ(itself.exit_code, 2);
  EXPECT_EQ(itself.out,
            "kithly-tool: " + dir() + "/./KITHLY.PRN: the PDF would replace the printed reports\n");
  // Reads the printed file back to show that the refusal came before anything was written to it.
  std::ifstream kept(printed, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "report\f\r");
}

// The CSV may come from any stream: a pipe, /dev/stdin, standard input as "-", a FIFO
// that a writer fills.
TEST_F(KithlyToolFiles, ImportReadsACsvFromAnyStream) {
  const std::string csv = write("people.csv", kPeople);
  const std::string fifo = (dir_ / "people.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The folder for each way is made by adding a letter to this text, so the data folder must stay
  // the last argument here.
  const std::string tool_at = std::string(KITHLY_BINARY_DIR) + "/kithly-tool import " + dir();
  // The writer of the FIFO runs in the background because opening a FIFO to write waits for a
  // reader; in the foreground the tool would never be started.
  const std::string ways[] = {
      "cat " + csv + " | " + tool_at + "/a /dev/stdin",
      tool_at + "/b - < " + csv,
      "cat " + csv + " > " + fifo + " & " + tool_at + "/c " + fifo,
  };
  // Counts along with the /a, /b and /c in `ways`, so the entries must stay in that order. A
  // folder for each keeps the counts at 2 people and 2 categories.
  char folder = 'a';
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    fs::create_directories(dir_ / std::string(1, folder++));
    // The added redirection belongs to the last command of the line, which is the tool in all
    // three ways; the shell's exit status is the tool's as well.
    FILE* pipe = popen((way + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char said[256] = {};
    const std::size_t got = std::fread(said, 1, sizeof said - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(said, got), "kithly-tool: 2 people imported, 2 categories added\n");
  }
}

// What is wrong, with the path, when the files are not what the command needs.
TEST_F(KithlyToolFiles, AMissingFolderAFolderForTheCsvAndALinkAreNamed) {
  const std::string csv = write("people.csv", kPeople);
  ToolRun no_folder = tool("export " + dir() + "/nowhere");
  EXPECT_EQ(no_folder.exit_code, 2);
  EXPECT_EQ(no_folder.out, "kithly-tool: " + dir() + "/nowhere: no such folder\n");
  // Export only reads, so a mistyped folder must not come into being.
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  // Import makes the data folder it is given, owner-only, as KITHLY does.
  ASSERT_EQ(tool("import " + dir() + "/new " + csv).exit_code, 0);
  // Equal to owner_all only when the group and others have no permission at all.
  EXPECT_EQ(fs::status(dir_ / "new").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(tool("check " + csv).out, "kithly-tool: " + csv + ": not a folder\n");

  // The first path is the data folder and is right; the second, where the CSV belongs, is the one
  // complained about.
  ToolRun folder_csv = tool("import " + dir() + " " + dir());
  EXPECT_EQ(folder_csv.exit_code, 2);
  EXPECT_EQ(folder_csv.out, "kithly-tool: " + dir() + ": is a folder, not a CSV file\n");

  ASSERT_EQ(tool("import " + dir() + " " + csv).exit_code, 0);
  fs::remove(dir_ / "NAMES.JNL");
  // The link points to a file that does not exist. Opening it for writing in the usual way would
  // create that file, so its absence at the end shows that neither command wrote through the link.
  fs::create_symlink(dir_ / "elsewhere", dir_ / "NAMES.JNL");
  const std::string log = (dir_ / "NAMES.JNL").string();
  ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(check.out.find("NAMES.DAT: cannot open (NAMES.JNL IS A SYMBOLIC LINK)"),
            std::string::npos)
      << check.out;
  ToolRun export_names = tool("export " + dir());
  EXPECT_EQ(export_names.out,
            "kithly-tool: NAMES.DAT: cannot open: " + log + " IS A SYMBOLIC LINK\n");
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// A FIFO among the data files is named at once; nothing waits for a writer.
TEST_F(KithlyToolFiles, AFifoAmongTheDataFilesIsNamedAtOnce) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  for (const char* name : {"NAMES.DAT", "NAMES.K02", "NAMES.JNL"}) {
    SCOPED_TRACE(name);
    // The real file is set aside and a FIFO takes its name. A plain open of a FIFO for reading
    // waits for a writer, and none ever comes here, so a tool that did so would hang the test.
    fs::rename(dir_ / name, dir_ / "kept");
    ASSERT_EQ(mkfifo((dir_ / name).c_str(), 0600), 0);
    ToolRun check = tool("check " + dir());
    EXPECT_NE(check.out.find("IS NOT A REGULAR FILE"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(name), std::string::npos) << check.out;
    EXPECT_NE(check.exit_code, 0);
    fs::remove(dir_ / name);
    // Put back before the next name, so that each round has just one wrong file.
    fs::rename(dir_ / "kept", dir_ / name);
  }
  // With all three files back the folder checks out again, so the failed checks changed nothing
  // that matters to it.
  EXPECT_EQ(tool("check " + dir()).exit_code, 0);
}

TEST_F(KithlyToolFiles, ImportSaysWhoWasThereAndLeavesOutWhatItIsTold) {
  std::string csv = write("people.csv", kPeople);
  ASSERT_EQ(tool("import " + dir() + " " + csv).exit_code, 0);
  ToolRun again = tool("import " + dir() + " " + csv);
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out,
            "kithly-tool: 2 people imported, 0 categories added\n"
            "kithly-tool: 2 of them already in the book (same last name, first name and birthday); "
            "--skip-existing leaves them out\n");
  ToolRun skipped = tool("import " + dir() + " " + csv + " --skip-existing");
  EXPECT_EQ(skipped.out,
            "kithly-tool: 0 people imported, 0 categories added\n"
            "kithly-tool: 2 people already in the book left out\n");

  // A person the file gives twice is not one the book had.
  std::string twice =
      write("twice.csv", "LNAME,FNAME,BDAY\nPoe,Ed,1809-01-19\nPoe,Ed,1809-01-19\n");
  EXPECT_EQ(tool("import " + dir() + " " + twice + " --skip-existing").out,
            "kithly-tool: 1 person imported, 0 categories added\n"
            "kithly-tool: 1 person given again in the file left out\n");
  EXPECT_EQ(tool("import " + dir() + " " + twice).out,
            "kithly-tool: 2 people imported, 0 categories added\n"
            "kithly-tool: 2 of them already in the book (same last name, first name and birthday); "
            "--skip-existing leaves them out\n");

  std::string extra = write("extra.csv", "LNAME,Nickname,Url\nRoe,Al,x\n");
  ToolRun refused = tool("import " + dir() + " " + extra);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.out.find("line 1, column 2 (Nickname): not a column of NAMES"),
            std::string::npos)
      << refused.out;
  ToolRun ignored = tool("import " + dir() + " - --ignore-unknown < " + extra);
  EXPECT_EQ(ignored.exit_code, 0) << ignored.out;
  EXPECT_EQ(ignored.out,
            "kithly-tool: -: kept the columns that are not fields of NAMES in the card store: "
            "Nickname, Url\nkithly-tool: 1 person imported, 0 categories added\n");
}

// With the program's files open, check reads the records and memos as the last save left
// them, says the key files were not checked, and finds a record damaged meanwhile.
TEST_F(KithlyToolFiles, CheckBesideTheProgramChecksTheRecordsAndSaysTheKeysWereNot) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  kithly::platform::PosixFileSystem files;
  kithly::book::ProgramFiles program(files, dir());
  for (kithly::store::KeyedFile* file :
       {&program.names(), &program.category(), &program.setup(), &program.cards()}) {
    file->open();
    ASSERT_EQ(file->error_code(), 0) << file->error_detail();
  }
  // A save of the program, still in its log: a city whose CSZ was not made again.
  program.names().get(1);
  kithly::book::NAM.CITY = "Springfield";
  program.names().put();
  ASSERT_EQ(program.names().error_code(), 0);
  const std::string not_checked = ": the key files were not checked: KITHLY has the folder open\n";
  ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1) << check.out;
  EXPECT_EQ(check.out,
            "kithly-tool: NAMES.DAT: records and memos consistent, 2 records\n"
            "kithly-tool: NAMES.DAT" +
                not_checked +
                "kithly-tool: NAMES.DAT: 1 person whose derived fields disagree with their "
                "sources\n"
                "kithly-tool: NAMES.DAT: record 1 (Anne Smith): CSZ disagrees with CITY, "
                "STATE and ZIP\n"
                "kithly-tool: CATEGORY.DAT: records and memos consistent, 2 records\n"
                "kithly-tool: CATEGORY.DAT" +
                not_checked +
                "kithly-tool: SETUP.DAT: records and memos consistent, 0 records\n"
                "kithly-tool: SETUP.DAT" +
                not_checked +
                "kithly-tool: CARDS.DAT: records and memos consistent, 2 records\n"
                "kithly-tool: CARDS.DAT" +
                not_checked);
  kithly::book::derive_csz(kithly::book::NAM);
  program.names().put();
  check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;

  {
    // Record 2's last name, on disk since the import.
    std::fstream data(dir_ / "NAMES.DAT", std::ios::binary | std::ios::in | std::ios::out);
    data.seekp(512 + 343 + 12 + 45);
    data.put('X');
  }
  check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 1) << check.out;
  EXPECT_NE(check.out.find("kithly-tool: NAMES.DAT: inconsistent (record 2 is damaged, or its "
                           "memo is not its own)\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("NAMES.DAT: the key files were not checked"), std::string::npos);
}

}  // namespace

// What a rebuild cut short left under other names is a note: the files in place are whole.
TEST_F(KithlyToolFiles, CheckNotesTheWorkFilesOfARebuildThatDidNotFinish) {
  ASSERT_EQ(tool("import " + dir() + " " + write("one.csv", kPeople)).exit_code, 0);
  write("NAMES.K01.TMP", "half");
  write("NAMES.K03.TMP", "");
  write("CATEGORY.K01.TMP", "");
  const ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("kithly-tool: NAMES.DAT: note: NAMES.K01.TMP, NAMES.K03.TMP left by a "
                           "rebuild or create that did not finish; the next rebuild or start of "
                           "KITHLY removes them\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("CATEGORY.DAT: note: CATEGORY.K01.TMP left"), std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("SETUP.DAT: note"), std::string::npos) << check.out;
  EXPECT_TRUE(fs::exists(dir_ / "NAMES.K01.TMP"));
}
