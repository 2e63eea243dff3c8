#include "report_addresses.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "failure.h"
#include "platform/polling_keyboard.h"
#include "platform/posix_file_system.h"
#include "platform/system_clock.h"
#include "platform/system_printer.h"
#include "platform_doubles/headless_platform.h"
#include "print/report_devices.h"
#include "reports/reports.h"
#include "support/person.h"

namespace kithly::bench {

namespace {

// In one batch: the report is timed, not the adding.
void add_people(int people) {
  std::uint32_t seed = 12345;
  char last_name[32];
  book::NAMES().begin_batch();
  for (int i = 0; i < people; ++i) {
    seed = seed * 1103515245u + 12345u;  // last names in no particular order
    std::snprintf(last_name, sizeof last_name, "Name%08u", seed >> 4);
    testing::add_person({.fname = "Anne",
                         .lname = last_name,
                         .address = std::to_string(i) + " Main Street",
                         .city = "Springfield",
                         .state = "IL",
                         .zip = "62701"});
  }
  book::NAMES().commit_batch();
  if (book::NAMES().error_code() != 0) fail("adding the people: " + book::NAMES().error_text());
}

// The pages of mapped files this program holds in its memory.
double resident_file_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssFile:")) return std::strtod(line.c_str() + 8, nullptr) / 1024;
  }
  return 0;
}

template <typename Work, typename Prepare>
double best_of_three(Work work, Prepare prepare) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    prepare();
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

ReportTiming time_report_addresses(int people, const std::string& directory) {
  platform::PosixFileSystem files;
  platform::HeadlessPlatform headless(files);
  std::filesystem::remove(directory + "/ADDRESSES.PRN");
  platform::SystemPrinter printer(directory + "/ADDRESSES.PRN", directory);
  // The keyboard and the clock cost what they cost on a terminal.
  platform::PollingKeyboard keys(headless.keys);
  platform::SystemClock clock;
  platform::Platform platform{headless.screen,    keys, clock, headless.speaker, printer,
                              headless.resources, files};
  print::install_report_platform(platform);
  book::install_program_files(files, directory);
  book::NAMES().create();
  add_people(people);

  ReportTiming timing;
  // Read as the report reads them: on to the read that finds the end, with no end test
  // before each read, and no memos.
  timing.scan_seconds = best_of_three(
      [] {
        store::KeyedFile& names = book::NAMES();
        names.set_memo_reads(false);
        names.clear_lowest();
        names.set_start(book::NAM_BY_LNAME);
        do {
          names.next();
        } while (names.error_code() == 0);
        names.set_memo_reads(true);
      },
      [] {});
  // Each round prints to a fresh file, so that the disk is not still busy with the round
  // before.
  const std::string printed = directory + "/ADDRESSES.PRN";
  timing.report_seconds =
      best_of_three([] { reports::ADD_RPT(); }, [&] { std::filesystem::remove(printed); });
  timing.held_mib = resident_file_mib();
  book::remove_program_files();
  return timing;
}

}  // namespace kithly::bench
