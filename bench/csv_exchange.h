#pragma once

#include <string>

#include "workloads.h"

// The CSV import and export of kithly-tool against SQLite doing the same work in-process.
namespace kithly::bench {

struct CsvTimings {
  Timing import_csv{"import_csv"};
  Timing export_csv{"export_csv"};
};

// Makes a CSV file of `people` people in memory, then times reading it into a new NAMES file
// in `directory` (which must exist and hold neither NAMES nor csv.sqlite) and into the SQLite
// table and indexes, each in one transaction; and writing the same people out again as CSV
// to a file in `directory` from each.
CsvTimings time_csv_exchange(int people, const std::string& directory);

// Writes the CSV file the import is timed on, of `people` people, to `path`.
void write_people_csv(int people, const std::string& path);

}  // namespace kithly::bench
