#include "exchange/abook_csv.h"

#include "exchange/contact_csv_formats.h"

namespace kithly::exchange {

AbookCsvReader::Result AbookCsvReader::next(CsvRow& row) {
  passed_ = true;
  while (lines_.next(text_, CsvReader::kLongestRow)) {
    ++line_;
    byte_order_mark_ = line_ == 1 && text_.starts_with("\xEF\xBB\xBF");
    if (byte_order_mark_) text_.erase(0, 3);
    if (text_.find_first_not_of(" \t") == std::string::npos) continue;
    passed_ = false;
    if (lines_.too_long()) {
      error_ = "the line is longer than " + std::to_string(CsvReader::kLongestRow >> 20) + " MiB";
      return Result::error;
    }
    const std::size_t expected = abook_csv_columns().size();
    if (text_.size() < 2 || text_.front() != '"' || text_.back() != '"') {
      error_ = "not a line of abook's csv export, which gives " + std::to_string(expected) +
               " values in double quotes";
      return Result::error;
    }
    row.line = line_;
    row.fields.clear();
    std::string_view rest = std::string_view(text_).substr(1, text_.size() - 2);
    constexpr std::string_view kBetween = "\",\"";
    for (std::size_t at; (at = rest.find(kBetween)) != std::string_view::npos;) {
      row.fields.emplace_back(rest.substr(0, at));
      rest.remove_prefix(at + kBetween.size());
    }
    row.fields.emplace_back(rest);
    if (row.fields.size() != expected) {
      error_ = "the line has " + std::to_string(row.fields.size()) + " values where abook's csv " +
               "export has " + std::to_string(expected) + " (a value that holds \",\" cannot " +
               "be told from two)";
      return Result::error;
    }
    return Result::row;
  }
  return Result::end;
}

void AbookCsvReader::pass_text(const std::function<void(std::string_view)>& to) {
  if (passed_) return;
  passed_ = true;
  if (byte_order_mark_) to("\xEF\xBB\xBF");
  to(text_);
  std::string piece;
  while (lines_.more(piece, CsvReader::kLongestRow)) to(piece);
  to(lines_.line_break());
}

}  // namespace kithly::exchange
