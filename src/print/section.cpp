#include "print/section.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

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
  for (Line& line : image_) {
    line.image_end = line.image.find_last_not_of(' ') + 1;
    values_.resize(std::max(values_.size(), line.fields.size()));
  }
}

namespace {

bool prints_blank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 32 || u == 127;
}

// The columns of the line that the field's value fills with other than blanks. Record
// fields end in runs of spaces, passed over eight at a time.
std::size_t last_printed(const Item& item, std::string_view value) {
  constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(item.width));
  for (std::uint64_t eight = 0; n >= 8; n -= 8) {
    std::memcpy(&eight, value.data() + n - 8, 8);
    if (eight != kEightSpaces) break;
  }
  while (n > 0 && prints_blank(value[n - 1])) --n;
  return n == 0 ? 0 : item.column - 1 + n;
}

// Copies `n` characters, controls as blanks. Record fields seldom hold a control: they are
// looked at eight characters at a time, and copied whole when none is found.
void copy_printable(char* to, const char* from, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::size_t k = 0;
  for (std::uint64_t eight = 0; k + 8 <= n; k += 8) {
    std::memcpy(&eight, from + k, 8);
    const std::uint64_t below_blank = (eight - 32 * kOnes) & ~eight & kHighs;
    const std::uint64_t del = eight ^ (127 * kOnes);
    if ((below_blank | ((del - kOnes) & ~del & kHighs)) != 0) break;
  }
  std::memcpy(to, from, k);
  for (; k < n; ++k) to[k] = prints_blank(from[k]) ? ' ' : from[k];
}

}  // namespace

// Each line is written once, up to its last character that is not a blank: the image up to
// there, then each field over it, cut where the line ends. The section's room is made once,
// for its longest bytes, and cut back to what was written.
void Section::append_to(std::string& out) const {
  if (lines_ == 0) {
    out += '\r';
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(lines_) * (2 + kPrintWidth) + 3);
  char* to = out.data() + start;
  std::vector<std::string_view>& values = values_;
  for (int i = 0; i < lines_; ++i) {
    const Line& line = image_[i];
    std::size_t end = line.image_end;
    for (std::size_t f = 0; f < line.fields.size(); ++f) {
      values[f] = line.fields[f].value();
      end = std::max(end, last_printed(line.fields[f], values[f]));
    }
    // A blank line adds only its line feed.
    if (i > 0) {
      *to++ = '\n';
      if (end != 0) *to++ = '\r';
    }
    std::memcpy(to, line.image.data(), end);
    for (std::size_t f = 0; f < line.fields.size(); ++f) {
      const Item& item = line.fields[f];
      const std::size_t column = static_cast<std::size_t>(item.column - 1);
      if (column >= end) continue;
      const std::size_t room = std::min(static_cast<std::size_t>(item.width), end - column);
      const std::size_t n = std::min(values[f].size(), room);
      copy_printable(to + column, values[f].data(), n);
      std::memset(to + column + n, ' ', room - n);
    }
    to += end;
  }
  std::memcpy(to, "\r\n\r", 3);
  out.resize(static_cast<std::size_t>(to + 3 - out.data()));
}

}  // namespace kithly::print
