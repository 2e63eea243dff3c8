/*
 * Keeps at most one finished report in a static and describes it in a line fitted to a width.
 */
#include "print/last_report.h"

#include "print/report_format.h"

namespace kithly::print {
namespace {

std::optional<LastReport>& stored() {
  static std::optional<LastReport> report;
  return report;
}

}  // namespace

const std::optional<LastReport>& last_report() {
  return stored();
}

void set_last_report(std::optional<LastReport> report) {
  stored() = std::move(report);
}

std::string last_report_line(std::size_t width) {
  const std::optional<LastReport>& report = stored();
  if (!report) return "";
  std::string line = "Printed at ";
  line += without_leading_blanks(time_stamp(report->hundredths_of_day));
  line += ": ";
  line += std::to_string(report->pages);
  line += report->pages == 1 ? " page to " : " pages to ";
  constexpr std::string_view kCut = "...";
  const std::string& where = report->destination;
  if (line.size() + where.size() <= width) return line + where;
  // No destination character would fit after the dots, so the opening words are cut instead.
  if (line.size() + kCut.size() >= width) return line.substr(0, width);
  line += kCut;
  // At width 40, "Printed at 10:32AM: 2 pages to ..." takes 34 characters, leaving the
  // destination's last 6.
  return line + where.substr(where.size() - (width - line.size()));
}

}  // namespace kithly::print
