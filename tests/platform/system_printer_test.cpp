#include "platform/system_printer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kithly::platform {
namespace {

class SystemPrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test has its own folder, which also serves as the printer's data folder.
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
  std::string print(const std::string& setting, std::string_view bytes,
                    const std::string& format = "") {
    // An empty setting therefore prints to KITHLY.PRN in the test's folder.
    SystemPrinter printer(setting, dir_.string(), format);
    std::string error;
    std::unique_ptr<PrintJob> job = printer.acquire(error);
    if (!job) return "acquire: " + error;
    const bool wrote = job->write(bytes) == bytes.size();
    // Called even after a short write, so the error returned below is the job's last word on
    // either failure.
    const bool finished = job->finish();
    if (!wrote || !finished) return "job: " + job->error();
    return "";
  }

  std::filesystem::path dir_;
};

TEST_F(SystemPrinterTest, SettingsNameAFileOrACommand) {
  std::string error;
  EXPECT_EQ(printer_destination("", "", "data", error).file, "data/KITHLY.PRN");
  EXPECT_EQ(printer_destination("/dev/usb/lp0", "", "data", error).file, "/dev/usb/lp0");
  // Runs of blanks and tabs separate the words and leave no empty arguments.
  EXPECT_EQ(printer_destination("|lpr  -P office\t-o raw", "", "data", error).command,
            (std::vector<std::string>{"lpr", "-P", "office", "-o", "raw"}));
  EXPECT_TRUE(error.empty());
  // The mistake is told through error alone; the destination comes back with neither a file nor a
  // command.
  const PrinterDestination nothing = printer_destination("|  ", "", "data", error);
  EXPECT_TRUE(nothing.command.empty());
  EXPECT_TRUE(nothing.file.empty());
  EXPECT_EQ(error, "KITHLY_PRINTER names no print command after |");
  EXPECT_EQ(print("| ", "x"), "acquire: KITHLY_PRINTER names no print command after |");
}

TEST_F(SystemPrinterTest, TheDestinationIsNamedAsTheUserKnowsIt) {
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = home != nullptr ? home : "";
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(SystemPrinter("", "/home/ann/.local/share/kithly").destination(),
            "~/.local/share/kithly/KITHLY.PRN");
  // This path begins with the same characters as the home folder but lies outside it, so it must
  // not be shortened to ~.
  EXPECT_EQ(SystemPrinter("", "/home/anne/book").destination(), "/home/anne/book/KITHLY.PRN");
  EXPECT_EQ(SystemPrinter("/dev/usb/lp0", "book").destination(), "/dev/usb/lp0");
  EXPECT_EQ(SystemPrinter("|lp  -o cpi=12\t-d office", "book").destination(),
            "|lp -o cpi=12 -d office");
  // An unset HOME is different from an empty one, so it is removed again rather than set to "".
  if (home != nullptr)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(SystemPrinterTest, AFileIsCreatedOwnerOnlyAndAppendedTo) {
  const std::filesystem::path file = dir_ / "KITHLY.PRN";
  EXPECT_EQ(print(file.string(), "page one\r\n\f"), "");
  // The second job opens the existing file and adds to it, as the joined contents below show.
  EXPECT_EQ(print(file.string(), "\r"), "");
  EXPECT_EQ(read(file), "page one\r\n\f\r");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Finding the text at position 0 means the message starts with it.
  EXPECT_EQ(
      print((dir_ / "missing" / "KITHLY.PRN").string(), "x").rfind("acquire: cannot open ", 0), 0u);
}

TEST_F(SystemPrinterTest, TheDefaultFileIsInTheDataFolder) {
  EXPECT_EQ(print("", "report"), "");
  EXPECT_EQ(read(dir_ / "KITHLY.PRN"), "report");
}

TEST_F(SystemPrinterTest, ACommandGetsTheBytesOnItsInput) {
  const std::filesystem::path out = dir_ / "printed";
  // The explicit length carries the string past the NUL in its middle, where a plain literal would
  // end. The 14 bytes are the 13 written characters and the literal's closing NUL.
  const std::string bytes("line\r\n\f\x00\xff end", 14);
  EXPECT_EQ(print("|dd of=" + out.string() + " status=none", bytes), "");
  EXPECT_EQ(read(out), bytes);
  // No shell: the blanks split words and nothing else is special.
  EXPECT_EQ(print("|dd of=" + out.string() + ";x status=none", "y"), "");
  // A shell would have ended the command at the semicolon; here it is part of the file name.
  EXPECT_TRUE(std::filesystem::exists(out.string() + ";x"));
}

TEST_F(SystemPrinterTest, CommandFailuresAreReported) {
  // A program that cannot be found already fails acquire, before any bytes are written; a bad exit
  // status is known when the job finishes.
  EXPECT_EQ(print("|kithly-no-such-print-command", "x"),
            "acquire: cannot run the print command kithly-no-such-print-command: No such file or "
            "directory");
  EXPECT_EQ(print("|false", "x"), "job: the print command false failed (exit status 1)");
  // What the command wrote to its error output follows the exit status. Just the start is
  // compared, since the rest is dd's own wording.
  const std::string said = print("|dd of=" + (dir_ / "no" / "dir").string() + " status=none", "x");
  EXPECT_EQ(said.rfind("job: the print command dd failed (exit status 1): dd: failed to open", 0),
            0u)
      << said;
  // A command that stops reading fails the job instead of ending the program.
  const std::string big(1 << 20, 'x');
  // One MiB is more than a pipe holds by default, so the write meets the closed end. Unhandled,
  // the resulting SIGPIPE would end the test program. The command itself exits with 0, so the
  // unread input is the only sign of failure.
  EXPECT_EQ(print("|true", big), "job: the print command true stopped taking the report");
  // Ending well after reading part of a report that fitted into the pipe is no better.
  EXPECT_EQ(print("|head -c 1", std::string(1000, 'x')),
            "job: the print command head stopped taking the report");
}

// A command that reads slowly keeps the program waiting only as long as it is given, so
// that keys are looked at meanwhile; once it has ended it is not written to again.
TEST_F(SystemPrinterTest, ACommandThatDoesNotReadKeepsNoOneWaitingAndOnceEndedStaysEnded) {
  SystemPrinter printer("|sleep 0.5", dir_.string());
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_TRUE(job) << error;
  const std::string report(1 << 20, 'x');
  const auto started = std::chrono::steady_clock::now();
  const Sent first = job->write_within(report, 10);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_FALSE(first.failed);
  EXPECT_LE(first.taken, 64u * 1024);  // what the pipe holds, not the report
  EXPECT_FALSE(job->all_taken(10));
  EXPECT_FALSE(job->has_ended());

  Sent rest{};
  while (!rest.failed) rest = job->write_within(std::string_view(report).substr(first.taken), 10);
  EXPECT_EQ(job->error(), "the print command sleep stopped taking the report");
  EXPECT_TRUE(job->has_ended());
  EXPECT_TRUE(job->write_within("more", 10).failed);
}

TEST_F(SystemPrinterTest, ACommandThatEndsPartWayHasEnded) {
  SystemPrinter printer("|head -c 5000", dir_.string());
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_TRUE(job) << error;
  EXPECT_LT(job->write(std::string(100000, 'x')), 100000u);
  EXPECT_TRUE(job->has_ended());
  EXPECT_FALSE(job->finish());
  EXPECT_EQ(job->error(), "the print command head stopped taking the report");
}

TEST_F(SystemPrinterTest, TheDefaultFileIsNeverALinkNorAFifoAndNoFifoIsWaitedOn) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Relative names are resolved here. The outcomes are kept in strings and compared after the old
  // working folder is back.
  std::filesystem::current_path(dir_);
  std::ofstream("own.txt") << "keep";
  std::filesystem::create_symlink("own.txt", "KITHLY.PRN");
  const std::string linked = print("", "report");
  std::filesystem::remove("KITHLY.PRN");
  // Opening a FIFO for writing normally blocks until a reader comes, so a printer that waited
  // would hang the test here.
  ASSERT_EQ(mkfifo("KITHLY.PRN", 0600), 0);
  const std::string fifo = print("", "report");
  ASSERT_EQ(mkfifo("other.fifo", 0600), 0);
  // A FIFO named in the setting is allowed, but without a reader it gives an error at once.
  const std::string unread_fifo = print("other.fifo", "report");
  // A link the user names is the user's to make.
  std::filesystem::create_symlink("own.txt", "named.prn");
  const std::string through_link = print("named.prn", "+");
  std::filesystem::current_path(before);
  const std::string printer_file = (dir_ / "KITHLY.PRN").string();
  EXPECT_EQ(linked, "acquire: " + printer_file +
                        " is a symbolic link, which is not followed; set KITHLY_PRINTER to "
                        "print through it");

  EXPECT_EQ(fifo, "acquire: " + printer_file +
                      " is not a plain file; set KITHLY_PRINTER to print to a device or FIFO");
  EXPECT_EQ(unread_fifo,
            "acquire: cannot open other.fifo for printing: nothing is reading from it");
  EXPECT_EQ(through_link, "");
  // Also shows that the refused default link let nothing through: "report" is missing and the "+"
  // alone was added.
  EXPECT_EQ(read(dir_ / "own.txt"), "keep+");
}

// A file system of 64 KiB fills up while a report is written to it.
TEST_F(SystemPrinterTest, OnAFullDiskARetryGoesOnWhereItStoppedAndGivingUpCutsTheFileBack) {
  const std::filesystem::path disk = dir_ / "disk";
  std::filesystem::create_directories(disk);
  // Mounting needs privileges that an ordinary test run lacks, hence the skip.
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  // Unmounts on every way out of the test, a failed ASSERT included, before TearDown deletes the
  // folder.
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{disk.string()};
  const std::string path = (disk / "KITHLY.PRN").string();
  std::ofstream(path) << "earlier report\f";
  // With 32 KiB taken, the 40 KiB report cannot fit into 64 KiB; once the filler is gone it can.
  std::ofstream(disk / "filler") << std::string(32 * 1024, 'f');
  std::string report;
  // Numbered lines make a lost or repeated piece show up in the comparison.
  for (int line = 1; report.size() < 40 * 1024; ++line) report += std::to_string(line) + "\r\n";

  SystemPrinter printer(path, dir_.string());
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_TRUE(job->can_take_back());
  // The count tells how much was accepted, and the retry has to start from there; sending the
  // whole report again would print its beginning twice.
  const std::size_t taken = job->write(report);
  ASSERT_LT(taken, report.size());
  EXPECT_EQ(job->error(), "cannot write to " + path + ": No space left on device");
  std::filesystem::remove(disk / "filler");
  EXPECT_EQ(job->write(std::string_view(report).substr(taken)), report.size() - taken);
  EXPECT_TRUE(job->finish()) << job->error();
  // Compared inside EXPECT_TRUE so that a failure does not print the whole report.
  EXPECT_TRUE(read(path) == "earlier report\f" + report);

  job = printer.acquire(error);
  ASSERT_NE(job, nullptr) << error;
  // The file already holds a report of 40 KiB, so a second one overfills the disk even without the
  // filler.
  ASSERT_LT(job->write(report), report.size());
  // Cuts the file back to its length before this job, so the earlier text and the first report
  // stay.
  job->give_up();
  EXPECT_TRUE(read(path) == "earlier report\f" + report);
}

TEST_F(SystemPrinterTest, TheFormatIsAPdfForAPdfFileOrWhenAskedFor) {
  struct Case {
    std::string setting;
    std::string format;
    bool pdf;
  };
  // The ending .pdf counts in either case but needs its dot, and an explicit "text" overrules it.
  // Commands and devices get a PDF when the format asks for one.
  for (const Case& c :
       {Case{"", "", false}, Case{"/tmp/out.pdf", "", true}, Case{"/tmp/OUT.PDF", "", true},
        Case{"/tmp/out.pdf", "text", false}, Case{"/tmp/pdf", "", false}, Case{"|lp", "", false},
        Case{"|lp", "pdf", true}, Case{"/dev/usb/lp0", "pdf", true}}) {
    std::string error;
    EXPECT_EQ(printer_destination(c.setting, c.format, "data", error).pdf, c.pdf)
        << c.setting << " " << c.format;
    EXPECT_EQ(error, "");
  }
  // The bad format is refused although the file name alone would have chosen a PDF.
  EXPECT_EQ(print((dir_ / "x.pdf").string(), "x", "PostScript"),
            "acquire: KITHLY_PRINT_FORMAT is PostScript; it can be text or pdf");
}

// A report of `pages` pages.
std::string report_of(int pages) {
  // Each page ends with a form feed between carriage returns.
  std::string bytes;
  for (int page = 1; page <= pages; ++page) bytes += "Page " + std::to_string(page) + "\r\n\r\f\r";
  return bytes;
}

// Looks at the opening mark and the end mark, not at the pages between them.
bool is_pdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}

TEST_F(SystemPrinterTest, APdfFileHoldsTheLastReportAndTheCheckLeavesItAlone) {
  const std::filesystem::path file = dir_ / "report.pdf";
  // A lone carriage return has no page to print, so it creates no PDF, and further down it leaves
  // an existing one unchanged.
  EXPECT_EQ(print(file.string(), "\r"), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(print(file.string(), report_of(2)), "");
  const std::string first = read(file);
  EXPECT_TRUE(is_pdf(first));
  EXPECT_EQ(print(file.string(), "\r"), "");
  EXPECT_EQ(read(file), first);
  // A PDF file is replaced, unlike the text file, which grows with each report.
  EXPECT_EQ(print(file.string(), report_of(1)), "");
  EXPECT_TRUE(is_pdf(read(file)));
  EXPECT_NE(read(file), first);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The disk fills up while the new PDF is written: the earlier PDF stays whole until the
// new one is, and nothing is left beside it.
TEST_F(SystemPrinterTest, APdfThatCannotBeWrittenWholeLeavesTheEarlierOneAsItWas) {
  const std::filesystem::path disk = dir_ / "disk";
  std::filesystem::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{disk.string()};
  const std::string path = (disk / "x.pdf").string();
  ASSERT_EQ(print(path, report_of(1)), "");
  const std::string earlier = read(path);
  ASSERT_TRUE(is_pdf(earlier));
  std::ofstream(disk / "filler") << std::string(64 * 1024, 'f');

  SystemPrinter printer(path, dir_.string());
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_TRUE(job->can_take_back());
  job->write(report_of(3));
  EXPECT_FALSE(job->finish());
  EXPECT_EQ(job->error(), "cannot write to " + path + ": No space left on device");
  EXPECT_TRUE(read(path) == earlier);
  auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(files(), (std::vector<std::string>{"filler", "x.pdf"}));

  std::filesystem::remove(disk / "filler");
  EXPECT_TRUE(job->finish()) << job->error();
  EXPECT_TRUE(is_pdf(read(path)));
  EXPECT_NE(read(path), earlier);
  EXPECT_EQ(files(), (std::vector<std::string>{"x.pdf"}));

  job = printer.acquire(error);
  ASSERT_NE(job, nullptr) << error;
  const std::string second = read(path);
  job->write(report_of(2));
  job->give_up();
  EXPECT_TRUE(read(path) == second);
  EXPECT_EQ(files(), (std::vector<std::string>{"x.pdf"}));
}

// A PDF through a link replaces the file it leads to, with that file's permissions.
TEST_F(SystemPrinterTest, APdfThroughALinkReplacesTheFileBehindIt) {
  const std::filesystem::path file = dir_ / "kept.pdf";
  const std::filesystem::path link = dir_ / "link.pdf";
  std::ofstream(file) << "earlier";
  std::filesystem::permissions(file, std::filesystem::perms(0640));
  std::filesystem::create_symlink(file, link);
  EXPECT_EQ(print(link.string(), report_of(1)), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(is_pdf(read(file)));
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Bytes a command has read cannot be called back: the prompt must not promise it.
TEST_F(SystemPrinterTest, APdfToACommandCannotBeTakenBack) {
  SystemPrinter printer("|true", dir_.string(), "pdf");
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_FALSE(job->can_take_back());
}

TEST_F(SystemPrinterTest, APdfCommandStartsOnlyForAReport) {
  const std::filesystem::path out = dir_ / "printed";
  const std::string command = "|dd of=" + out.string() + " status=none";
  EXPECT_EQ(print(command, "\r", "pdf"), "");
  // dd would have created its output file just by starting, so the missing file proves that it was
  // not run.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(print(command, report_of(1), "pdf"), "");
  EXPECT_TRUE(is_pdf(read(out)));
  // The same command without the PDF format receives the report's own bytes.
  EXPECT_EQ(print(command, report_of(1)), "");
  EXPECT_EQ(read(out), report_of(1));
}

TEST_F(SystemPrinterTest, APdfDestinationThatCannotBeReachedIsToldAtOnce) {
  // The command is looked up in acquire, so even a lone carriage return, which starts nothing,
  // reveals a wrong name.
  EXPECT_EQ(print("|kithly-no-such-print-command", "\r", "pdf"),
            "acquire: cannot run the print command kithly-no-such-print-command: No such file or "
            "directory");
  const std::string missing = (dir_ / "missing" / "report.pdf").string();
  EXPECT_EQ(print(missing, "\r"),
            "acquire: cannot open " + missing + " for printing: No such file or directory");
}

TEST_F(SystemPrinterTest, APdfIsSentWhenTheReportFinishesAndTriedAgainAfterAFailure) {
  const std::filesystem::path folder = dir_ / "later";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "report.pdf";
  SystemPrinter printer(file.string(), dir_.string());
  std::string error;
  std::unique_ptr<PrintJob> job = printer.acquire(error);
  ASSERT_TRUE(job) << error;
  EXPECT_TRUE(job->write(report_of(1)));
  EXPECT_FALSE(std::filesystem::exists(file));
  // The folder disappears after acquire has accepted it, so the failure comes up in finish.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(job->finish());
  EXPECT_EQ(job->error(),
            "cannot open " + file.string() + " for printing: No such file or directory");
  std::filesystem::create_directories(folder);
  // The job has kept the report: finish succeeds on the second try without another write.
  EXPECT_TRUE(job->finish()) << job->error();
  EXPECT_TRUE(is_pdf(read(file)));

  // A report given up is never finished, and leaves no PDF.
  std::filesystem::remove(file);
  job = printer.acquire(error);
  ASSERT_TRUE(job) << error;
  job->write(report_of(1));
  // Destroying the job without finish discards the collected report.
  job.reset();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace kithly::platform
