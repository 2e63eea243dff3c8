#include "user_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "abook_file.h"
#include "command.h"
#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "failure.h"
#include "mail_people.h"

namespace kithly::bench {

namespace {

constexpr const char* kAbook = "/usr/bin/abook";

[[noreturn]] void die(const std::string& what) {
  fail("user commands: " + what);
}

// Where the benchmark keeps each side's files.
struct Files {
  explicit Files(const std::string& directory)
      : book(directory + "/book"),
        csv(directory + "/people.csv"),
        abook_book(directory + "/addressbook"),
        abook_rc(directory + "/abookrc"),
        home(directory) {}
  std::string book, csv, abook_book, abook_rc, home;
};

// The CSV file for kithly-tool import and abook's file, of the same people; the text to
// look for.
std::string write_people(int people, const Files& files) {
  std::ofstream csv(files.csv, std::ios::binary);
  std::ofstream abook(files.abook_book, std::ios::binary);
  csv << exchange::csv_row(exchange::names_csv_header());
  abook << abook_file_header();
  std::string text;
  int index = 0;
  for_each_mail_person(people, [&](const book::NamesBuffer& person) {
    csv << exchange::csv_row(exchange::names_csv_values(person));
    abook << abook_entry(person, index++);
    if (text.empty()) text = person.LNAME.clip();
  });
  std::ofstream(files.abook_rc).flush();
  csv.flush();
  abook.flush();
  if (!csv || !abook) die("cannot write the people's files in " + files.home);
  if (text.empty()) die("no one has a last name to look for");
  return text;
}

std::size_t lines_starting(const std::string& path, const std::string& start) {
  std::ifstream in(path, std::ios::binary);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(start)) ++count;
  return count;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Three runs of each, taking turns so that the machine's other work weighs on both alike.
void time_both(const Command& ours, const Command& theirs, CommandTiming& timing) {
  std::vector<double> kithly, abook;
  for (int round = 0; round < 3; ++round) {
    kithly.push_back(seconds_running(ours));
    abook.push_back(seconds_running(theirs));
  }
  timing.kithly_s = median(kithly);
  timing.abook_s = median(abook);
}

}  // namespace

UserCommandTimings time_user_commands(int people, const std::string& directory,
                                      const std::string& tool, UserCommandRuns runs) {
  if (!std::filesystem::exists(kAbook))
    die(std::string(kAbook) + " is missing: install Debian's abook to compare with it");
  const Files files(directory);
  UserCommandTimings timings;
  timings.query_text = write_people(people, files);
  std::filesystem::create_directory(files.book);
  if (run({tool, {"import", files.book, files.csv}, "/dev/null"}) != 0)
    die("the import into " + files.book + " failed");
  std::filesystem::remove(files.csv);

  // abook reads its configuration and keeps its files under $HOME: both in the folder.
  const std::vector<std::string> abook_home = {"HOME=" + files.home};
  const std::vector<std::string> abook_files = {"--config", files.abook_rc, "--datafile",
                                                files.abook_book};
  auto abook = [&](std::vector<std::string> arguments, const std::string& output) {
    arguments.insert(arguments.begin(), abook_files.begin(), abook_files.end());
    return Command{kAbook, arguments, output, abook_home};
  };
  if (runs.query) {
    const std::string ours = directory + "/kithly-query.txt";
    const std::string theirs = directory + "/abook-query.txt";
    time_both({tool, {"query", files.book, timings.query_text}, ours},
              abook({"--mutt-query", timings.query_text}, theirs), timings.query);
    // Each prints a first line before the addresses.
    timings.query.kithly_lines = lines_starting(ours, "") - 1;
    timings.query.abook_lines = lines_starting(theirs, "") - 1;
  }
  if (runs.export_vcard) {
    const std::string ours = directory + "/kithly.vcf";
    const std::string theirs = directory + "/abook.vcf";
    time_both({tool, {"export", files.book, "--vcard"}, ours},
              abook({"--convert", "--informat", "abook", "--infile", files.abook_book,
                     "--outformat", "vcard"},
                    theirs),
              timings.export_vcard);
    timings.export_vcard.kithly_lines = lines_starting(ours, "BEGIN:VCARD");
    timings.export_vcard.abook_lines = lines_starting(theirs, "BEGIN:VCARD");
    if (timings.export_vcard.kithly_lines != static_cast<std::size_t>(people) ||
        timings.export_vcard.abook_lines != static_cast<std::size_t>(people))
      die("of " + std::to_string(people) + " people, kithly-tool exported " +
          std::to_string(timings.export_vcard.kithly_lines) + " and abook " +
          std::to_string(timings.export_vcard.abook_lines));
  }
  return timings;
}

}  // namespace kithly::bench
