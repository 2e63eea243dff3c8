#include "exchange/csv.h"

namespace kithly::exchange {

std::string csv_field(std::string_view value) {
  bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_row(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csv_field(fields[i]);
  }
  out += "\r\n";
  return out;
}

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

CsvReader::Result CsvReader::fail(std::size_t line, std::size_t column, std::string message) {
  error_line_ = line;
  error_column_ = column;
  error_message_ = std::move(message);
  pos_ = text_.size();
  return Result::error;
}

bool CsvReader::at_line_end() const {
  return pos_ == text_.size() || text_[pos_] == '\n' || text_.substr(pos_).starts_with("\r\n");
}

void CsvReader::skip_line_end() {
  if (pos_ == text_.size()) return;
  pos_ += text_[pos_] == '\r' ? 2 : 1;
  ++line_;
}

CsvReader::Result CsvReader::next(CsvRow& row) {
  while (pos_ < text_.size() && at_line_end()) skip_line_end();
  if (pos_ >= text_.size()) return Result::end;

  row.line = line_;
  row.fields.clear();
  while (true) {
    std::string field;
    std::size_t column = row.fields.size() + 1;
    std::size_t start_line = line_;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      while (true) {
        if (pos_ == text_.size()) return fail(start_line, column, "a quoted value is not closed");
        char c = text_[pos_++];
        if (c == '"') {
          if (pos_ < text_.size() && text_[pos_] == '"') {
            field += '"';
            ++pos_;
            continue;
          }
          break;
        }
        if (c == '\n') ++line_;
        field += c;
      }
      if (!at_line_end() && text_[pos_] != ',')
        return fail(line_, column, "text follows the closing quote of a value");
    } else {
      while (!at_line_end() && text_[pos_] != ',') {
        char c = text_[pos_++];
        if (c == '"') return fail(line_, column, "a quote inside a value that is not quoted");
        if (c == '\r')
          return fail(line_, column, "a carriage return inside a value that is not quoted");
        field += c;
      }
    }
    row.fields.push_back(std::move(field));
    if (at_line_end()) {
      skip_line_end();
      return Result::row;
    }
    ++pos_;  // the comma
  }
}

}  // namespace kithly::exchange
