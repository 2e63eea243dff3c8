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

std::string fit(std::string_view value, int width) {
  std::string out(width, ' ');
  std::size_t n = std::min(value.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    if (c >= 32 && c != 127) out[i] = value[i];
  }
  return out;
}

namespace {

void put(std::string& line, const Item& item, std::string_view characters) {
  line.replace(item.column - 1, item.width, fit(characters, item.width));
}

}  // namespace

Section::Section(int lines, std::vector<Item> items)
    : lines_(lines), image_(lines, std::string(kPrintWidth, ' ')) {
  for (Item& item : items) {
    assert(item.line >= 1 && item.line <= lines);
    assert(item.column >= 1 && item.width >= 0 && item.column - 1 + item.width <= kPrintWidth);
    if (item.value)
      fields_.push_back(std::move(item));
    else
      put(image_[item.line - 1], item, item.fixed);
  }
}

std::vector<std::string> Section::render() const {
  std::vector<std::string> out = image_;
  for (const Item& item : fields_) put(out[item.line - 1], item, item.value());
  for (std::string& line : out) line.erase(line.find_last_not_of(' ') + 1);
  return out;
}

}  // namespace kithly::reports
