#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A section of a report layout: a fixed block of printed lines, its text image holding the
// fixed characters, and fields whose values are taken when the section prints.
namespace kithly::print {

inline constexpr int kPrintWidth = 80;

// What a field shows; read when its section is printed. The text it returns must stay
// valid until the section has been printed (a record field, a report variable).
using FieldValue = std::function<std::string_view()>;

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
  // The section's bytes for the printer. Each line has its fields filled from their
  // current values (left-aligned, cut or padded to the width) and its trailing blanks
  // removed; characters below 32 and 127 print as blanks, so nothing but text reaches the
  // printer. Lines are broken by LF CR (a blank line adds only its LF) and end CR LF CR;
  // a section of zero lines is a lone CR.
  void append_to(std::string& out) const;

 private:
  struct Line {
    std::string image;          // the fixed characters, 80 columns
    std::size_t image_end = 0;  // columns up to the image's last non-blank
    std::vector<Item> fields;
  };

  int lines_ = 0;
  std::vector<Line> image_;
  mutable std::vector<std::string_view> values_;  // a line's field values as it is written
};

// A text as a field of `width` shows it: cut or padded, controls as blanks.
std::string fit(std::string_view value, int width);

}  // namespace kithly::print
