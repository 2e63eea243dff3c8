#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A section of a report layout: a fixed block of printed lines, its text image holding the
// fixed characters, and fields whose values are taken when the section prints.
namespace kithly::reports {

inline constexpr int kPrintWidth = 80;

// What a field shows; read when its section is printed.
using FieldValue = std::function<std::string()>;

// One row of a section's table: fixed characters, or a field of `width` columns.
struct Item {
  int line = 1;    // from 1 within the section
  int column = 1;  // from 1 at the left margin
  int width = 0;
  std::string fixed;
  FieldValue value;
};

Item text(int line, int column, std::string_view characters);
Item rule(int line, int column, int count, char character);
Item field(int line, int column, int width, FieldValue value);

class Section {
 public:
  Section() = default;  // zero lines: a lone carriage return
  Section(int lines, std::vector<Item> items);

  int lines() const { return lines_; }
  // The lines with every field filled from its current value (left-aligned, cut or padded
  // to its width), trailing blanks removed. Characters below 32 and 127 print as blanks,
  // so nothing but text reaches the printer.
  std::vector<std::string> render() const;

 private:
  int lines_ = 0;
  std::vector<std::string> image_;
  std::vector<Item> fields_;
};

// A field text as a section prints it: cut or padded to `width`, controls as blanks.
std::string fit(std::string_view value, int width);

}  // namespace kithly::reports
