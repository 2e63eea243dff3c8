#pragma once

#include <cstddef>
#include <string>

#include "exchange/csv.h"
#include "exchange/text_lines.h"
#include "exchange/text_source.h"

// abook's `csv` export (abook --convert --outformat csv) has no header row: a line per person
// with five values, name, email (several joined by commas), phone, notes and nick
// (contact_csv_formats.h), each in double quotes that abook does not double inside a value,
// so that a quote inside one is taken as it is.
namespace kithly::exchange {

class AbookCsvReader {
 public:
  explicit AbookCsvReader(TextSource& source) : lines_(source) {}

  enum class Result { row, error, end };
  // The next line's values into `row`, or an error for a line that is not one of abook's;
  // reading goes on after an error. Blank lines are skipped.
  Result next(CsvRow& row);
  // After Result::error.
  std::size_t error_line() const { return line_; }
  const std::string& error_message() const { return error_; }

 private:
  TextLines lines_;
  std::string text_;
  std::size_t line_ = 0;
  std::string error_;
};

}  // namespace kithly::exchange
