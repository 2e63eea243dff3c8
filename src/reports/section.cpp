/*
 * Turns a table of fixed texts and live fields into printer lines. The constructor writes the
 * fixed characters into a blank image once and keeps the fields sorted by line. For each print,
 * filled_line copies an image line and lays the current field values over it, and append_to joins
 * the lines with their control characters.
 */
#include "reports/section.h"

#include <algorithm>
#include <cassert>

namespace kithly::reports {

Item text(int line, int column, std::string_view characters) {
  return Item{line, column, static_cast<int>(characters.size()), std::string(characters), {}};
}

Item rule(int line, int column, int count, char character) {
  return Item{line, column, count, std::string(count, character), {}};
}

Item field(int line, int column, int width, FieldValue value) {
  return Item{line, column, width, {}, std::move(value)};
}

namespace {

// Writes `value` over the item's columns of `line`.
void put(std::string& line, const Item& item, std::string_view value) {
  char* out = line.data() + item.column - 1;
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(item.width));
  for (std::size_t i = 0; i < n; ++i) {
    // Goes through unsigned char so that characters from 128 up are not taken for negative values
    // and blanked.
    auto c = static_cast<unsigned char>(value[i]);
    out[i] = c >= 32 && c != 127 ? value[i] : ' ';
  }
  std::fill(out + n, out + item.width, ' ');
}

}  // namespace

std::string fit(std::string_view value, int width) {
  std::string out(width, ' ');
  put(out, Item{1, 1, width, {}, {}}, value);
  return out;
}

Section::Section(int lines, std::vector<Item> items)
    : lines_(lines), image_(lines, std::string(kPrintWidth, ' ')) {
  for (Item& item : items) {
    assert(item.line >= 1 && item.line <= lines);
    assert(item.column >= 1 && item.width >= 0 && item.column - 1 + item.width <= kPrintWidth);
    // An item with a value callback is a field; one without is painted into the image now.
    if (item.value)
      fields_.push_back(std::move(item));
    else
      put(image_[item.line - 1], item, item.fixed);
  }
  // filled_line's binary search needs this order. Being stable, the sort lets the later of two
  // overlapping fields on a line win, as in the table.
  std::stable_sort(fields_.begin(), fields_.end(),
                   [](const Item& a, const Item& b) { return a.line < b.line; });
}

const std::string& Section::filled_line(int index) const {
  // Reuses one buffer, so the returned reference holds only until the next call.
  line_ = image_[index];
  auto first = std::lower_bound(fields_.begin(), fields_.end(), index + 1,
                                [](const Item& item, int line) { return item.line < line; });
  for (auto item = first; item != fields_.end() && item->line == index + 1; ++item)
    put(line_, *item, item->value());
  // On an all-blank line the search gives npos, and npos + 1 wraps to 0, which empties the line.
  line_.erase(line_.find_last_not_of(' ') + 1);
  return line_;
}

void Section::append_to(std::string& out) const {
  for (int i = 0; i < lines_; ++i) {
    const std::string& line = filled_line(i);
    if (i > 0) {
      out += '\n';
      // A blank line gets only its line feed; the carriage return waits for the next text. The
      // lines "AB", "" and "C" become AB \n \n \r C, then the closing \r \n \r.
      if (!line.empty()) out += '\r';
    }
    out += line;
  }
  out += lines_ == 0 ? "\r" : "\r\n\r";
}

}  // namespace kithly::reports
