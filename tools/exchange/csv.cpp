#include "exchange/csv.h"

#include <algorithm>

namespace kithly::exchange {

namespace {

// Quotes a value that holds a comma, quote or line break, or that begins or ends with a space;
// quotes inside are doubled, so say "hi" becomes "say ""hi""".
void append_csv_field(std::string& out, std::string_view value) {
  // A loop of its own: find_first_of searches the set for every character.
  bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  for (std::size_t i = 0; i < value.size() && !quote; ++i)
    quote = value[i] == ',' || value[i] == '"' || value[i] == '\r' || value[i] == '\n';
  if (!quote) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csv_field(std::string_view value) {
  std::string out;
  append_csv_field(out, value);
  return out;
}

std::string csv_row(const std::vector<std::string>& fields) {
  std::string out;
  append_csv_row(out, fields);
  return out;
}

void append_csv_row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    append_csv_field(out, fields[i]);
  }
  out += "\r\n";
}

namespace {
constexpr std::size_t kReadSize = 64 * 1024;
}

CsvReader::CsvReader(TextSource& source) : source_(source) {}

// source_ refers to *owned_, so owned_ must be declared before source_ in the class: members are
// initialised in that order.
CsvReader::CsvReader(std::string_view text)
    : owned_(std::make_unique<TextInMemory>(text)), source_(*owned_) {}

CsvReader::Result CsvReader::fail(std::size_t line, std::size_t column, std::string message,
                                  bool final) {
  error_line_ = line;
  error_column_ = column;
  error_message_ = std::move(message);
  failed_ = true;
  ended_ = final;
  return Result::error;
}

void CsvReader::skip_rest_of_line() {
  while (peek() != -1 && peek() != '\n') {
    ++pos_;
    row_start_ = pos_;
  }
  skip_line_end();
  row_start_ = pos_;
}

bool CsvReader::read_more() {
  // This shifts the buffer, so pos_ moves back by the same amount; a position kept in a local
  // variable is no longer valid after a peek.
  buffer_.erase(0, row_start_);
  pos_ -= row_start_;
  row_start_ = 0;
  const std::size_t held = buffer_.size();
  buffer_.resize(held + kReadSize);
  const std::size_t got = source_.read(buffer_.data() + held, kReadSize);
  buffer_.resize(held + got);
  return got > 0;
}

int CsvReader::peek(std::size_t ahead) {
  while (pos_ + ahead >= buffer_.size())
    if (!read_more()) return -1;
  // The cast keeps a byte 0xFF apart from the -1 that means the end of the input.
  return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

bool CsvReader::at_line_end() {
  const int c = peek();
  return c == -1 || c == '\n' || (c == '\r' && peek(1) == '\n');
}

void CsvReader::skip_line_end() {
  const int c = peek();
  if (c == -1) return;
  // Callers have checked at_line_end, so a carriage return here has its line feed after it and
  // both are skipped.
  pos_ += c == '\r' ? 2 : 1;
  ++line_;
}

void CsvReader::pass_text(const std::function<void(std::string_view)>& to) {
  if (!failed_) {
    if (!row_text_.empty()) to(row_text_);
    row_text_ = {};
    return;
  }
  failed_ = false;
  if (ended_) {
    to(std::string_view(buffer_).substr(row_start_));
    buffer_.resize(kReadSize);
    for (std::size_t got; (got = source_.read(buffer_.data(), kReadSize)) > 0;)
      to(std::string_view(buffer_.data(), got));
    buffer_.clear();
    row_start_ = pos_ = 0;
    return;
  }
  // The rest of the line, handed on in pieces so that a long one is not held.
  while (peek() != -1 && peek() != '\n') {
    if (++pos_ - row_start_ >= kReadSize) {
      to(std::string_view(buffer_).substr(row_start_, pos_ - row_start_));
      row_start_ = pos_;
    }
  }
  skip_line_end();
  to(std::string_view(buffer_).substr(row_start_, pos_ - row_start_));
  row_start_ = pos_;
}

CsvReader::Result CsvReader::next(CsvRow& row) {
  row_text_ = {};
  if (ended_) return Result::end;
  if (failed_) {
    failed_ = false;
    skip_rest_of_line();
  }
  if (!started_) {
    started_ = true;
    if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF) pos_ = 3;
  }
  while (peek() != -1 && at_line_end()) {
    skip_line_end();
    row_start_ = pos_;
  }
  if (peek() == -1) return Result::end;

  // row_start_ is the row's first byte, or the byte-order mark just before it.
  row.line = line_;
  // The strings of the last row are filled again, so that a row costs no allocations.
  std::size_t used = 0;
  auto too_long = [] {
    return "the row is longer than " + std::to_string(kLongestRow / (1024 * 1024)) + " MiB";
  };
  auto plain = [](char c) { return c != ',' && c != '"' && c != '\r' && c != '\n'; };
  while (true) {
    if (used == row.fields.size()) row.fields.emplace_back();
    std::string& field = row.fields[used++];
    field.clear();
    std::size_t column = used;
    std::size_t start_line = line_;
    if (peek() == '"') {
      ++pos_;
      while (true) {
        if (peek() == -1) return fail(start_line, column, "a quoted value is not closed", true);
        if (row_too_long()) return fail(start_line, column, too_long(), true);
        char c = buffer_[pos_++];
        if (c == '"') {
          if (peek() == '"') {
            field += '"';
            ++pos_;
            continue;
          }
          break;
        }
        if (c == '\n') ++line_;
        field += c;
      }
      if (!at_line_end() && peek() != ',')
        return fail(line_, column, "text follows the closing quote of a value");
    } else {
      while (!at_line_end() && peek() != ',') {
        if (row_too_long()) return fail(line_, column, too_long(), true);
        char c = buffer_[pos_];
        if (c == '"') return fail(line_, column, "a quote inside a value that is not quoted");
        if (c == '\r')
          return fail(line_, column, "a carriage return inside a value that is not quoted");
        // This byte and the plain ones after it at once, as far as the row may reach.
        const std::size_t stop = std::min(buffer_.size(), row_start_ + kLongestRow + 1);
        std::size_t end = pos_ + 1;
        while (end < stop && plain(buffer_[end])) ++end;
        field.append(buffer_, pos_, end - pos_);
        pos_ = end;
      }
    }
    if (at_line_end()) {
      skip_line_end();
      row_text_ = std::string_view(buffer_).substr(row_start_, pos_ - row_start_);
      row_start_ = pos_;
      row.fields.resize(used);
      return Result::row;
    }
    ++pos_;  // the comma
  }
}

}  // namespace kithly::exchange
