#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_source.h"

// Comma-separated values as RFC 4180 has them: fields separated by commas, rows ended by
// CRLF, a field quoted when it holds a comma, a quote or a line break, quotes doubled
// inside quotes.
namespace kithly::exchange {

// One field as written in a row: quoted when it must be, or when it starts or ends with a
// blank, which some readers would otherwise trim.
std::string csv_field(std::string_view value);
// The fields joined by commas and ended by CRLF.
std::string csv_row(const std::vector<std::string>& fields);
// The same, added to the end of `out`.
void append_csv_row(std::string& out, const std::vector<std::string>& fields);

struct CsvRow {
  std::size_t line = 0;  // the line of the file on which the row starts, from 1
  std::vector<std::string> fields;
};

// Reads rows one at a time, holding no more of the text than the row being read. Rows may
// also end with a bare LF; a UTF-8 byte-order mark at the start is skipped, and so are empty
// lines. After an error inside a line the reading goes on at the next line, so that the rows
// after a broken one can still be read; a quoted value that is never closed, or a row too
// long to hold, ends it.
class CsvReader {
 public:
  explicit CsvReader(TextSource& source);
  explicit CsvReader(std::string_view text);

  // A row longer than this is an error rather than a reason to hold the whole text.
  static constexpr std::size_t kLongestRow = 1024 * 1024;

  enum class Result { row, end, error };
  Result next(CsvRow& row);

  // After Result::error: where (line, field number from 1) and what.
  std::size_t error_line() const { return error_line_; }
  std::size_t error_column() const { return error_column_; }
  const std::string& error_message() const { return error_message_; }
  // After Result::error: whether nothing can be read after it (an unclosed quote, a row too
  // long to hold).
  bool error_ends_reading() const { return ended_; }

  // After next(): the text of its row as it is in the file, line break included (and the
  // byte-order mark before the first row), handed to `to` a piece at a time, so that a row
  // left out can be kept as it was. After an error the text runs to the end of the line on
  // which it was found, and after one that ends the reading, to the end of the text. At
  // most once for each row.
  void pass_text(const std::function<void(std::string_view)>& to);

 private:
  Result fail(std::size_t line, std::size_t column, std::string message, bool final = false);
  void skip_rest_of_line();
  // The byte `ahead` bytes past the position, reading on as needed; -1 past the end.
  int peek(std::size_t ahead = 0);
  bool read_more();
  bool at_line_end();
  void skip_line_end();
  bool row_too_long() const { return pos_ - row_start_ > kLongestRow; }

  std::unique_ptr<TextSource> owned_;
  TextSource& source_;
  std::string buffer_;         // from the start of the row being read
  std::size_t row_start_ = 0;  // in buffer_
  std::string_view row_text_;  // of the last row read, in buffer_ until the next call
  std::size_t pos_ = 0;        // in buffer_
  bool started_ = false;
  bool failed_ = false;
  bool ended_ = false;  // by an error that nothing can be read after
  std::size_t line_ = 1;
  std::size_t error_line_ = 0;
  std::size_t error_column_ = 0;
  std::string error_message_;
};

}  // namespace kithly::exchange
