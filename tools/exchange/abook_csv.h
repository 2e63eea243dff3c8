#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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
  // After next(): the text of its line as it is in the file, line break included, handed to
  // `to` a piece at a time, however long the line; at most once for each line.
  void pass_text(const std::function<void(std::string_view)>& to);

 private:
  TextLines lines_;
  std::string text_;
  std::size_t line_ = 0;
  bool byte_order_mark_ = false;  // before the first line, and taken off it
  bool passed_ = true;            // the text of the last line was handed on, or there is none
  std::string error_;
};

}  // namespace kithly::exchange
