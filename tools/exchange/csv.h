#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields separated by commas, rows ended by
// CRLF, a field quoted when it holds a comma, a quote or a line break, quotes doubled
// inside quotes.
namespace kithly::exchange {

// One field as written in a row: quoted when it must be, or when it starts or ends with a
// blank, which some readers would otherwise trim.
std::string csv_field(std::string_view value);
// The fields joined by commas and ended by CRLF.
std::string csv_row(const std::vector<std::string>& fields);

struct CsvRow {
  std::size_t line = 0;  // the line of the file on which the row starts, from 1
  std::vector<std::string> fields;
};

// Reads rows one at a time. Rows may also end with a bare LF; a UTF-8 byte-order mark at
// the start is skipped, and so are empty lines.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  enum class Result { row, end, error };
  Result next(CsvRow& row);

  // After Result::error: where (line, field number from 1) and what.
  std::size_t error_line() const { return error_line_; }
  std::size_t error_column() const { return error_column_; }
  const std::string& error_message() const { return error_message_; }

 private:
  Result fail(std::size_t line, std::size_t column, std::string message);
  bool at_line_end() const;
  void skip_line_end();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t error_line_ = 0;
  std::size_t error_column_ = 0;
  std::string error_message_;
};

}  // namespace kithly::exchange
