#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "exchange/people_import.h"
#include "exchange/rejects_file.h"
#include "exchange/text_source.h"

// What importing a CSV file did, KITHLY's own (names_import.h) or a contacts export
// (contact_csv_import.h): a row that cannot be read is left out, named and kept in a rejects
// file after the header row, and every other row comes in, in one batch.
namespace kithly::exchange {

struct CsvImportSettings {
  bool skip_existing = false;            // people already in the book are left out
  bool all_or_nothing = false;           // a row left out: no one is imported
  std::function<std::string()> new_uid;  // for a person who brings the card store something
};

struct CsvImportOutcome {
  // The first kErrorsKept errors, in file order; errors_left_off counts the rest.
  std::vector<std::string> errors;
  std::size_t errors_left_off = 0;
  bool header_refused = false;    // no row could be read after it: nothing was imported
  std::size_t rows_left_out = 0;  // each with at least one error
  // The last row left out ran from this line to the end of the file, which could not be read
  // past it (an unclosed quote, a row too long to hold); 0 when none did.
  std::size_t rest_from_line = 0;
  // KITHLY's own CSV with ignore_unknown: the columns that are not fields of NAMES, whose
  // values the card store keeps, as the header names them.
  std::vector<std::string> kept_columns;
  std::string read_failure;     // the file could not be read to its end: nothing was imported
  std::string rejects_failure;  // the rejects file could not be kept: nothing was imported
  AddOutcome added;
  static constexpr std::size_t kErrorsKept = 50;

  void add_error(std::string error);
  // Whether every row came in.
  bool ok() const {
    return !header_refused && rows_left_out == 0 && read_failure.empty() &&
           rejects_failure.empty() && added.file_error.empty();
  }
};

// Ends the import of `text` once it is read: `rejects` is kept (when given and not all or
// nothing), then `batch` is committed, unless the header was refused, the text could not be
// read to its end, the rejects file could not be kept or, all or nothing, a row was left out:
// then it is rolled back.
void finish_csv_import(CsvImportOutcome& outcome, const TextSource& text, PeopleBatch& batch,
                       RejectsFile* rejects, bool all_or_nothing);

}  // namespace kithly::exchange
