#include "report_addresses.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "book/buffers.h"
#include "book/derived_fields.h"
#include "book/program_files.h"
#include "platform/headless_platform.h"
#include "platform/posix_file_system.h"
#include "platform/system_printer.h"
#include "print/report_devices.h"
#include "reports/reports.h"

namespace kithly::bench {

namespace {

void add_people(int people) {
  store::KeyedFile& names = book::NAMES();
  std::uint32_t seed = 12345;
  char text[32];
  for (int i = 0; i < people; ++i) {
    seed = seed * 1103515245u + 12345u;  // last names in no particular order
    names.clear_blank();
    std::snprintf(text, sizeof text, "Name%08u", seed >> 4);
    book::NAM.LNAME = text;
    book::NAM.FNAME = "Anne";
    std::snprintf(text, sizeof text, "%d Main Street", i);
    book::NAM.ADDRESS = text;
    book::NAM.CITY = "Springfield";
    book::NAM.STATE = "IL";
    book::NAM.ZIP = "62701";
    book::derive_full_name(book::NAM);
    book::derive_csz(book::NAM);
    names.add();
  }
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
  platform::Platform platform{headless.screen, headless.keys,      headless.clock, headless.speaker,
                              printer,         headless.resources, files};
  print::install_report_platform(platform);
  book::install_program_files(files, directory);
  book::NAMES().create();
  add_people(people);

  ReportTiming timing;
  timing.scan_seconds = best_of_three(
      [] {
        store::KeyedFile& names = book::NAMES();
        names.clear_lowest();
        names.set_start(book::NAM_BY_LNAME);
        while (!names.eof()) names.next();
      },
      [] {});
  // Each round prints to a fresh file, so that the disk is not still busy with the round
  // before.
  const std::string printed = directory + "/ADDRESSES.PRN";
  timing.report_seconds =
      best_of_three([] { reports::ADD_RPT(); }, [&] { std::filesystem::remove(printed); });
  book::remove_program_files();
  return timing;
}

}  // namespace kithly::bench
