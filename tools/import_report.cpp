#include "import_report.h"

#include <cstdio>

#include "counted.h"
#include "errors_shown.h"
#include "exchange/people_import.h"
#include "exit_codes.h"
#include "say.h"

namespace kithly::tool {

namespace {

// The first errors of `total`, and how many more there were.
void report_errors(const std::string& path, const std::vector<std::string>& first,
                   std::size_t total) {
  for (const std::string& error : first) say(path + ": " + error);
  if (total > first.size())
    say(path + ": and " + counted(total - first.size(), "error", "errors") + " more");
}

// Says how many people were `what` ("already in the book", "given again in the file"):
// left out, or added and how to leave them out.
void report_same_people(std::size_t n, const char* what, bool skip_existing) {
  if (n == 0) return;
  if (skip_existing)
    std::printf("kithly-tool: %s %s left out\n", counted(n, "person", "people").c_str(), what);
  else
    std::printf(
        "kithly-tool: %zu of them %s (same last name, first name and birthday); "
        "--skip-existing leaves them out\n",
        n, what);
}

void report_existing(const exchange::AddOutcome& added, bool skip_existing) {
  report_same_people(added.existing, "already in the book", skip_existing);
  report_same_people(added.repeated, "given again in the file", skip_existing);
}

int report_added(const exchange::AddOutcome& added, bool skip_existing) {
  if (!added.file_error.empty()) {
    say(added.file_error + "; no one was imported");
    return kCannotOpen;
  }
  std::printf("kithly-tool: %s imported, %s added\n",
              counted(added.people, "person", "people").c_str(),
              counted(added.categories, "category", "categories").c_str());
  report_existing(added, skip_existing);
  return kDone;
}

}  // namespace

int report_csv_import(const std::string& path, const exchange::CsvImportOutcome& outcome,
                      const std::string& rejects, const ImportOptions& options) {
  if (!outcome.kept_columns.empty()) {
    std::string names;
    for (const std::string& name : outcome.kept_columns)
      names += (names.empty() ? "" : ", ") + name;
    say(path + ": kept the columns that are not fields of NAMES in the card store: " + names);
  }
  report_errors(path, outcome.errors, outcome.errors.size() + outcome.errors_left_off);
  if (!outcome.read_failure.empty()) {
    say(path + ": " + outcome.read_failure + "; nothing was imported");
    return kCannotOpen;
  }
  if (!outcome.rejects_failure.empty()) {
    say(outcome.rejects_failure + ": the rows left out cannot be kept there; nothing was imported");
    return kCannotOpen;
  }
  if (outcome.header_refused || (options.all_or_nothing && outcome.rows_left_out > 0)) {
    say("nothing was imported");
    return kNotConsistent;
  }
  const int exit_code = report_added(outcome.added, options.skip_existing);
  if (exit_code != kDone || outcome.rows_left_out == 0) return exit_code;
  std::string what = counted(outcome.rows_left_out, "row", "rows") + " left out";
  if (outcome.rest_from_line > 0)
    what += (outcome.rows_left_out == 1 ? ", from line " : ", the last of them from line ") +
            std::to_string(outcome.rest_from_line) + " to the end of the file";
  std::fflush(stdout);
  say(path + ": " + what + ", kept as they were in " + rejects);
  return kNotConsistent;
}

int report_vcard_import(const std::string& path, const exchange::VcardImportOutcome& outcome,
                        const std::string& rejects, const ImportOptions& options) {
  if (!outcome.read_failure.empty()) {
    say(path + ": " + outcome.read_failure);
    return kCannotOpen;
  }
  report_errors(path, outcome.errors, outcome.left_out());
  if (!outcome.rejects_failure.empty()) {
    say(outcome.rejects_failure +
        ": the cards left out cannot be kept there; nothing was imported");
    return kCannotOpen;
  }
  if (options.all_or_nothing && outcome.left_out() > 0) {
    say("nothing was imported");
    return kNotConsistent;
  }
  const int exit_code = report_added(outcome.added, options.skip_existing);
  if (exit_code != kDone || outcome.left_out() == 0) return exit_code;
  std::string what;
  if (outcome.cards_left_out > 0) what = counted(outcome.cards_left_out, "card", "cards");
  if (outcome.cards_left_out > 0 && outcome.lines_left_out > 0) what += " and ";
  if (outcome.lines_left_out > 0) what += counted(outcome.lines_left_out, "line", "lines");
  std::fflush(stdout);
  say(path + ": " + what + " left out, kept as they were in " + rejects);
  return kNotConsistent;
}

}  // namespace kithly::tool
