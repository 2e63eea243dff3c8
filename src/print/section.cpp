#include "print/section.h"

#include <algorithm>
#include <cassert>

namespace kithly::print {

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

// Writes `value` over the item's columns of the line that starts at `line_start`.
void put(std::string& text, const Item& item, std::string_view value, std::size_t line_start = 0) {
  char* out = text.data() + line_start + item.column - 1;
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(item.width));
  for (std::size_t i = 0; i < n; ++i) {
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

Section::Section(int lines, std::vector<Item> items) : lines_(lines), image_(lines) {
  for (Line& line : image_) line.image.assign(kPrintWidth, ' ');
  for (Item& item : items) {
    assert(item.line >= 1 && item.line <= lines);
    assert(item.column >= 1 && item.width >= 0 && item.column - 1 + item.width <= kPrintWidth);
    Line& line = image_[item.line - 1];
    if (item.value)
      line.fields.push_back(std::move(item));
    else
      put(line.image, item, item.fixed);
  }
  for (Line& line : image_) line.image_end = line.image.find_last_not_of(' ') + 1;
}

void Section::append_to(std::string& out) const {
  for (int i = 0; i < lines_; ++i) {
    const Line& line = image_[i];
    if (i > 0) out += "\n\r";
    std::size_t start = out.size();
    out += line.image;
    std::size_t end = line.image_end;
    for (const Item& item : line.fields) {
      std::string_view value = item.value();
      std::size_t written = std::min(value.size(), static_cast<std::size_t>(item.width));
      put(out, item, value, start);
      std::size_t last =
          std::string_view(out).substr(start + item.column - 1, written).find_last_not_of(' ');
      if (last != std::string_view::npos) end = std::max(end, item.column + last);
    }
    out.resize(start + end);
    // A blank line adds only its line feed.
    if (i > 0 && end == 0) out.pop_back();
  }
  out += lines_ == 0 ? "\r" : "\r\n\r";
}

}  // namespace kithly::print
