#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "exchange/text_source.h"

// People as rows of comma-separated values in UTF-8: a column per field of the NAMES record
// in record order, named as the field, and MEMO last.
namespace kithly::exchange {

std::vector<std::string> names_csv_header();
// Every value without its trailing blanks; BDAY as YYYY-MM-DD, empty when there is none;
// the memo as its lines joined by CRLF, the empty lines at its end left out.
std::vector<std::string> names_csv_values(const book::NamesBuffer& person);
// The same in `values`, whose strings are reused: for writing many people.
void names_csv_values(const book::NamesBuffer& person, std::vector<std::string>& values);

struct ImportError {
  std::size_t line = 0;
  std::size_t column = 0;   // from 1; 0 when the whole row is meant
  std::string column_name;  // empty when unknown
  std::string message;
  // "line 4, column 11 (BDAY): ..."
  std::string text() const;
};

struct NamesCsvOptions {
  bool ignore_unknown = false;  // columns that are not fields of NAMES are kept apart, not wrong
  // When set, is told each text replaced to fit code page 437 (transliteration.h), as
  // "line 2, column 1 (LNAME): Ł as L".
  std::function<void(const std::string&)> changed = nullptr;
};

struct NamesCsvOutcome {
  // In file order, the first kErrorsKept of them; errors_left_off counts the rest.
  std::vector<ImportError> errors;
  std::size_t errors_left_off = 0;
  bool header_refused = false;    // the header row is missing or wrong: no row was read
  std::size_t rows_left_out = 0;  // each with at least one error
  // The last row left out ran from this line to the end of the text, which cannot be read
  // past it (an unclosed quote, a row too long to hold); 0 when none did.
  std::size_t rest_from_line = 0;
  // With ignore_unknown, the columns that are not fields of NAMES, as named in the header, in
  // its order.
  std::vector<std::string> unknown_columns;
  static constexpr std::size_t kErrorsKept = 50;
};

// A value of a row in a column that is not a field of NAMES.
struct UnknownValue {
  std::string column;  // as the header names it
  std::string value;
  bool operator==(const UnknownValue&) const = default;
};

// Reads the people of such a file in file order, each as the names form would store it,
// and hands each row that fits to `take` with its line. Every row is checked; a row that does
// not fit, or cannot be read, is left out with its errors, and when `left_out_text` is given
// its text goes there as it was in the file, a piece at a time, after the header row's text
// before the first of them (CsvReader::pass_text). Columns may come in any order; a missing
// column leaves its field blank. FULL_NAME, CSZ, MONTH, DAY, MO_NAME and PAUSE are worked out
// from their sources as the names form works them out, and a given value that disagrees is
// an error. BDAY is YYYY-MM-DD, or --MM-DD for a birthday whose year is unknown (stored as
// year 1900; --02-29, which 1900 lacks, goes to the memo as "Birthday: --02-29" and leaves
// BDAY empty). The category is stored in capitals; memo lines longer than a memo line are
// wrapped at a word. With ignore_unknown each person comes with the values of the row that
// are not blank in the columns that are not fields of NAMES, in the header's order. A header
// that is missing, cannot be read, names a column twice, names one that is not a field of
// NAMES (without ignore_unknown) or no field of NAMES at all is refused, and no row is read.
// The text is read once, a row at a time; a failure to read it to its end is left to the
// caller (TextSource::failure).
NamesCsvOutcome read_names_csv(
    TextSource& csv, const NamesCsvOptions& options,
    const std::function<void(const book::NamesBuffer&, std::size_t line,
                             const std::vector<UnknownValue>& unknown)>& take,
    const std::function<void(std::string_view)>& left_out_text = nullptr);

}  // namespace kithly::exchange
