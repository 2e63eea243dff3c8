#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The last report of the run that went to its printer, for the main menu to tell when it
// printed and where it went. A new run starts with none.
namespace kithly::print {

struct LastReport {
  int hundredths_of_day = 0;  // when it ended
  std::int64_t pages = 0;     // every page, past where the printed page number wraps
  std::string destination;    // as the printer names it: a file, a device or |command
};

const std::optional<LastReport>& last_report();
void set_last_report(std::optional<LastReport> report);

// "Printed at 10:32AM: 2 pages to ~/.local/share/kithly/KITHLY.PRN" in at most `width`
// characters, the start of a long destination cut off; empty while no report has printed.
std::string last_report_line(std::size_t width);

}  // namespace kithly::print
