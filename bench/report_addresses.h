#pragma once

#include <string>

// The All Addresses report against a plain ordered scan of the same people.
namespace kithly::bench {

struct ReportTiming {
  double report_seconds = 0;  // the whole report, printed to a file
  double scan_seconds = 0;    // reading the same people in last-name order
  double held_mib = 0;        // pages of mapped files the program holds after the reports
  double ratio() const { return scan_seconds > 0 ? report_seconds / scan_seconds : 0; }
};

// Fills a new NAMES file in `directory` (which must exist and hold no NAMES file) with
// `people` people, then times the report, printed through the program's printer to the
// file `directory`/ADDRESSES.PRN (each run appends), and the scan; each the best of three.
ReportTiming time_report_addresses(int people, const std::string& directory);

}  // namespace kithly::bench
