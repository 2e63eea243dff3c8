#include "platform/system_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kithly::platform {
namespace {

class SystemPrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(KITHLY_BINARY_DIR) / "system_printer_test" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Prints one report and says how it went: the acquire error, else the job's error.
  std::string print(const std::string& setting, std::string_view bytes) {
    SystemPrinter printer(setting, dir_.string());
    std::string error;
    std::unique_ptr<PrintJob> job = printer.acquire(error);
    if (!job) return "acquire: " + error;
    const bool wrote = job->write(bytes);
    const bool finished = job->finish();
    if (!wrote || !finished) return "job: " + job->error();
    return "";
  }

  std::filesystem::path dir_;
};

TEST_F(SystemPrinterTest, SettingsNameAFileOrACommand) {
  std::string error;
  EXPECT_EQ(printer_destination("", "data", error).file, "data/KITHLY.PRN");
  EXPECT_EQ(printer_destination("/dev/usb/lp0", "data", error).file, "/dev/usb/lp0");
  EXPECT_EQ(printer_destination("|lpr  -P office\t-o raw", "data", error).command,
            (std::vector<std::string>{"lpr", "-P", "office", "-o", "raw"}));
  EXPECT_TRUE(error.empty());
  const PrinterDestination nothing = printer_destination("|  ", "data", error);
  EXPECT_TRUE(nothing.command.empty());
  EXPECT_TRUE(nothing.file.empty());
  EXPECT_EQ(error, "KITHLY_PRINTER names no print command after |");
  EXPECT_EQ(print("| ", "x"), "acquire: KITHLY_PRINTER names no print command after |");
}

TEST_F(SystemPrinterTest, TheDestinationIsNamedAsTheUserKnowsIt) {
  const char* home = std::getenv("HOME");
  const std::string saved = home != nullptr ? home : "";
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(SystemPrinter("", "/home/ann/.local/share/kithly").destination(),
            "~/.local/share/kithly/KITHLY.PRN");
  EXPECT_EQ(SystemPrinter("", "/home/anne/book").destination(), "/home/anne/book/KITHLY.PRN");
  EXPECT_EQ(SystemPrinter("/dev/usb/lp0", "book").destination(), "/dev/usb/lp0");
  EXPECT_EQ(SystemPrinter("|lp  -o cpi=12\t-d office", "book").destination(),
            "|lp -o cpi=12 -d office");
  if (home != nullptr)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(SystemPrinterTest, AFileIsCreatedOwnerOnlyAndAppendedTo) {
  const std::filesystem::path file = dir_ / "KITHLY.PRN";
  EXPECT_EQ(print(file.string(), "page one\r\n\f"), "");
  EXPECT_EQ(print(file.string(), "\r"), "");
  EXPECT_EQ(read(file), "page one\r\n\f\r");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(
      print((dir_ / "missing" / "KITHLY.PRN").string(), "x").rfind("acquire: cannot open ", 0), 0u);
}

TEST_F(SystemPrinterTest, TheDefaultFileIsInTheDataFolder) {
  EXPECT_EQ(print("", "report"), "");
  EXPECT_EQ(read(dir_ / "KITHLY.PRN"), "report");
}

TEST_F(SystemPrinterTest, ACommandGetsTheBytesOnItsInput) {
  const std::filesystem::path out = dir_ / "printed";
  const std::string bytes("line\r\n\f\x00\xff end", 14);
  EXPECT_EQ(print("|dd of=" + out.string() + " status=none", bytes), "");
  EXPECT_EQ(read(out), bytes);
  // No shell: the blanks split words and nothing else is special.
  EXPECT_EQ(print("|dd of=" + out.string() + ";x status=none", "y"), "");
  EXPECT_TRUE(std::filesystem::exists(out.string() + ";x"));
}

TEST_F(SystemPrinterTest, CommandFailuresAreReported) {
  EXPECT_EQ(print("|kithly-no-such-print-command", "x"),
            "acquire: cannot run the print command kithly-no-such-print-command: No such file or "
            "directory");
  EXPECT_EQ(print("|false", "x"), "job: the print command false failed (exit status 1)");
  const std::string said = print("|dd of=" + (dir_ / "no" / "dir").string() + " status=none", "x");
  EXPECT_EQ(said.rfind("job: the print command dd failed (exit status 1): dd: failed to open", 0),
            0u)
      << said;
  // A command that stops reading fails the job instead of ending the program.
  const std::string big(1 << 20, 'x');
  EXPECT_EQ(print("|true", big), "job: the print command true stopped taking the report");
}

}  // namespace
}  // namespace kithly::platform
