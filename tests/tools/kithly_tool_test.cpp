#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/poppler.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code = -1;
  std::string out;  // standard output and standard error
};

// Runs the installed tool on `args` in a shell, both outputs captured; `before` goes in
// front of the command (a cd, settings).
ToolRun tool(const std::string& args, const std::string& before = "") {
  std::string command = before + std::string(KITHLY_BINARY_DIR) + "/kithly-tool " + args + " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, got);
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class KithlyTool : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("kithly-tool-test-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string dir() const { return dir_.string(); }

  fs::path dir_;
};

const char* const kPeople =
    "LNAME,FNAME,BDAY,CATEGORY,MEMO\n"
    "Smith,Anne,1970-02-28,friends,\"line one\nline two\"\n"
    "Jones,Bob,,WORK,\n";

TEST_F(KithlyTool, ImportCreatesTheFilesAndExportGivesThePeopleBack) {
  std::string csv = write("people.csv", kPeople);
  ToolRun import = tool("import " + dir() + " " + csv);
  ASSERT_EQ(import.exit_code, 0) << import.out;
  EXPECT_EQ(import.out, "2 people imported, 2 categories added\n");
  EXPECT_TRUE(fs::exists(dir_ / "NAMES.DAT"));
  EXPECT_TRUE(fs::exists(dir_ / "SETUP.DAT"));

  ToolRun exported = tool("export " + dir());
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

  ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  ToolRun rebuild = tool("rebuild " + dir());
  EXPECT_EQ(rebuild.exit_code, 0) << rebuild.out;
}

TEST_F(KithlyTool, ARowThatDoesNotFitIsNamedAndNothingIsImported) {
  std::string csv = write("bad.csv", "LNAME,BDAY\nSmith,\nJones,1970-02-30\n");
  ToolRun import = tool("import " + dir() + " " + csv);
  EXPECT_EQ(import.exit_code, 1);
  EXPECT_NE(import.out.find("line 3, column 2 (BDAY)"), std::string::npos) << import.out;
  EXPECT_NE(import.out.find("nothing was imported"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "NAMES.DAT"));
}

TEST_F(KithlyTool, CheckSaysWhatIsDamaged) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  ToolRun good = tool("check " + dir());
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.out,
            "NAMES.DAT: consistent, 2 records\nCATEGORY.DAT: consistent, 2 records\n"
            "SETUP.DAT: consistent, 0 records\n");

  // The last byte of the data file belongs to the last record.
  std::fstream data(dir_ / "NAMES.DAT", std::ios::in | std::ios::out | std::ios::binary);
  data.seekg(-1, std::ios::end);
  char last = static_cast<char>(data.get() ^ 0x55);
  data.seekp(-1, std::ios::end);
  data.put(last);
  data.close();
  ToolRun bad = tool("check " + dir());
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.out.find("NAMES.DAT: inconsistent"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("CATEGORY.DAT: consistent"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("NAMES.DAT: slot 2 is damaged"), std::string::npos) << bad.out;

  // The damaged record is named and left out; everyone else is still there.
  ToolRun exported = tool("export " + dir());
  EXPECT_EQ(exported.exit_code, 1);
  EXPECT_NE(exported.out.find("NAMES.DAT: record 2 is damaged and was left out"), std::string::npos)
      << exported.out;
  EXPECT_NE(exported.out.find("Smith"), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("Jones"), std::string::npos) << exported.out;
  fs::remove(dir_ / "NAMES.K01");
  ToolRun rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 1);
  EXPECT_NE(rebuilt.out.find("NAMES.DAT: 1 damaged record left out of the keys"), std::string::npos)
      << rebuilt.out;
  EXPECT_EQ(tool("export " + dir()).exit_code, 1);
}

// What an import killed before it made every file leaves: the files not there yet are
// made by the next start, and are not damage.
TEST_F(KithlyTool, AFileNotMadeYetIsNotDamage) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  fs::remove(dir_ / "SETUP.DAT");
  fs::remove(dir_ / "CATEGORY.DAT");
  fs::remove(dir_ / "CATEGORY.K01");
  fs::remove(dir_ / "CATEGORY.JNL");
  ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("SETUP.DAT: not there yet; the next start of KITHLY makes it"),
            std::string::npos)
      << check.out;
  ToolRun rebuilt = tool("rebuild " + dir());
  EXPECT_EQ(rebuilt.exit_code, 0) << rebuilt.out;
  EXPECT_NE(rebuilt.out.find("CATEGORY.DAT: not there yet"), std::string::npos) << rebuilt.out;
  // A data file beside its memo file is missing, not yet to be made.
  fs::remove(dir_ / "NAMES.DAT");
  EXPECT_EQ(tool("check " + dir()).exit_code, 2);
}

TEST_F(KithlyTool, FilesThatCannotBeOpened) {
  ToolRun check = tool("check " + dir());
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(check.out.find("FILE NOT FOUND"), std::string::npos) << check.out;
  EXPECT_EQ(tool("export " + dir()).exit_code, 2);
  EXPECT_EQ(tool("import " + dir() + " " + dir() + "/missing.csv").exit_code, 2);
  EXPECT_EQ(tool("frobnicate").exit_code, 2);
}

TEST_F(KithlyTool, PdfMakesAPagePerPrintedPageOnTheMachinesPaper) {
  if (!kithly::testing::have_poppler()) GTEST_SKIP() << "poppler-utils are not installed";
  // Two reports, each after its printer check.
  write("KITHLY.PRN", "\rAll Addresses\r\n\r\f\r   page 2\r\n\r\f\r\rCOMPANIES\r\n\r\f\r");
  ToolRun made = tool("pdf out.pdf", "cd " + dir() + " && PAPERSIZE=letter ");
  ASSERT_EQ(made.exit_code, 0) << made.out;
  EXPECT_EQ(made.out, "3 pages\n");
  const std::string out = (dir_ / "out.pdf").string();
  EXPECT_EQ(kithly::testing::pdf_page_count(out), 3);
  EXPECT_EQ(kithly::testing::pdf_page_size(out), "612 x 792 pts (letter)");
  EXPECT_EQ(kithly::testing::pdf_page_text(out, 2, 2), std::vector<std::string>{"   page 2"});

  // A folder stands for its KITHLY.PRN.
  ToolRun a4 = tool("pdf " + dir() + " " + dir() + "/a4.pdf", "PAPERSIZE=a4 ");
  ASSERT_EQ(a4.exit_code, 0) << a4.out;
  EXPECT_EQ(kithly::testing::pdf_page_size((dir_ / "a4.pdf").string()), "595.28 x 841.89 pts (A4)");
  EXPECT_EQ(kithly::testing::pdf_page_text((dir_ / "a4.pdf").string(), 3, 1),
            std::vector<std::string>{"COMPANIES"});
}

TEST_F(KithlyTool, PdfOfNothingPrintedOrOverThePrintedFileMakesNoFile) {
  ToolRun checks = tool("pdf " + write("checks.prn", "\r\r") + " " + dir() + "/out.pdf");
  EXPECT_EQ(checks.exit_code, 1);
  EXPECT_EQ(checks.out, "kithly-tool: " + dir() + "/checks.prn: no page was printed\n");
  ToolRun missing = tool("pdf " + dir() + "/none.prn " + dir() + "/out.pdf");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "kithly-tool: " + dir() + "/none.prn: no such file\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
  EXPECT_EQ(tool("pdf").exit_code, 2);
  const std::string printed = write("KITHLY.PRN", "report\f\r");
  ToolRun itself = tool("pdf " + printed + " " + dir() + "/./KITHLY.PRN");
  EXPECT_EQ(itself.exit_code, 2);
  EXPECT_EQ(itself.out,
            "kithly-tool: " + dir() + "/./KITHLY.PRN: the PDF would replace the printed reports\n");
  std::ifstream kept(printed, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "report\f\r");
}

// The CSV may come from any stream: a pipe, /dev/stdin, standard input as "-", a FIFO
// that a writer fills.
TEST_F(KithlyTool, ImportReadsACsvFromAnyStream) {
  const std::string csv = write("people.csv", kPeople);
  const std::string fifo = (dir_ / "people.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string tool_at = std::string(KITHLY_BINARY_DIR) + "/kithly-tool import " + dir();
  const std::string ways[] = {
      "cat " + csv + " | " + tool_at + "/a /dev/stdin",
      tool_at + "/b - < " + csv,
      "cat " + csv + " > " + fifo + " & " + tool_at + "/c " + fifo,
  };
  char folder = 'a';
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    fs::create_directories(dir_ / std::string(1, folder++));
    FILE* pipe = popen((way + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char said[256] = {};
    const std::size_t got = std::fread(said, 1, sizeof said - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(said, got), "2 people imported, 2 categories added\n");
  }
}

// What is wrong, with the path, when the files are not what the command needs.
TEST_F(KithlyTool, AMissingFolderAFolderForTheCsvAndALinkAreNamed) {
  const std::string csv = write("people.csv", kPeople);
  ToolRun no_folder = tool("import " + dir() + "/nowhere " + csv);
  EXPECT_EQ(no_folder.exit_code, 2);
  EXPECT_EQ(no_folder.out, "kithly-tool: " + dir() + "/nowhere: no such folder\n");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_EQ(tool("check " + csv).out, "kithly-tool: " + csv + ": not a folder\n");

  ToolRun folder_csv = tool("import " + dir() + " " + dir());
  EXPECT_EQ(folder_csv.exit_code, 2);
  EXPECT_EQ(folder_csv.out, "kithly-tool: " + dir() + ": is a folder, not a CSV file\n");

  ASSERT_EQ(tool("import " + dir() + " " + csv).exit_code, 0);
  fs::remove(dir_ / "NAMES.JNL");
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
TEST_F(KithlyTool, AFifoAmongTheDataFilesIsNamedAtOnce) {
  ASSERT_EQ(tool("import " + dir() + " " + write("people.csv", kPeople)).exit_code, 0);
  for (const char* name : {"NAMES.DAT", "NAMES.K02", "NAMES.JNL"}) {
    SCOPED_TRACE(name);
    fs::rename(dir_ / name, dir_ / "kept");
    ASSERT_EQ(mkfifo((dir_ / name).c_str(), 0600), 0);
    ToolRun check = tool("check " + dir());
    EXPECT_NE(check.out.find("IS NOT A REGULAR FILE"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(name), std::string::npos) << check.out;
    EXPECT_NE(check.exit_code, 0);
    fs::remove(dir_ / name);
    fs::rename(dir_ / "kept", dir_ / name);
  }
  EXPECT_EQ(tool("check " + dir()).exit_code, 0);
}

}  // namespace
