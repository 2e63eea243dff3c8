#include "exchange/memo_text.h"

namespace kithly::exchange {

namespace {

// A loop of its own: find_last_not_of searches a set for every character.
std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string_view without_leading_blanks(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

void drop_empty_lines_at_end(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

void wrap_line(std::string_view line, std::size_t unbroken, std::vector<std::string>& out) {
  constexpr std::size_t width = book::Memo::kLineWidth;
  line = without_trailing_blanks(line);
  while (line.size() > width) {
    std::size_t blank = line.rfind(' ', width);
    if (blank < unbroken) blank = std::string_view::npos;
    unbroken = 0;
    std::string_view piece = without_trailing_blanks(line.substr(0, blank));
    if (blank == std::string_view::npos || piece.empty()) {
      out.emplace_back(line.substr(0, width));
      line = line.substr(width);
    } else {
      out.emplace_back(piece);
      line = without_leading_blanks(line.substr(blank));
    }
  }
  out.emplace_back(line);
}

}  // namespace

std::vector<std::string> memo_lines(const book::Memo& memo) {
  // Most memos are blank, or blank after a few lines: those are passed over whole.
  static const std::string blank_line(book::Memo::kLineWidth, ' ');
  int last = book::Memo::kLines;
  while (last > 0 && memo.line(last) == blank_line) --last;
  std::vector<std::string> lines;
  lines.reserve(last);
  for (int k = 1; k <= last; ++k) lines.emplace_back(without_trailing_blanks(memo.line(k)));
  return lines;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) return lines;
    // CRLF counts as one break. A break at the very end yields one more empty line, and empty text
    // yields a single empty line.
    start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
  }
}

std::vector<std::string> wrap_memo_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) wrap_line(line, 0, wrapped);
  drop_empty_lines_at_end(wrapped);
  return wrapped;
}

std::vector<std::string> wrap_memo_line(std::string_view line, std::size_t unbroken) {
  std::vector<std::string> wrapped;
  wrap_line(line, unbroken, wrapped);
  return wrapped;
}

void set_memo_lines(book::Memo& memo, const std::vector<std::string>& lines) {
  // Lines past kLines are dropped without a sign, so callers count them first.
  for (int k = 1; k <= book::Memo::kLines; ++k)
    memo.set_line(k, static_cast<std::size_t>(k) <= lines.size() ? lines[k - 1] : "");
}

}  // namespace kithly::exchange
