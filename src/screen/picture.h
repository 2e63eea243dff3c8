#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/var.h"

// Pictures: how a field shows its variable and how the text typed into it is read back.
namespace kithly::screen {

class Picture {
 public:
  enum class Kind : std::uint8_t { none, text, date, date_blank_zero, number, pattern };

  // No picture: the field has no width (a stop).
  Picture() = default;
  // Text cut or padded with blanks to `width`.
  static Picture text(int width);
  // A day number as " 7/04/93": month in two places with a leading blank, day and year in
  // two digits. The blank-when-zero form shows 0 as blanks.
  static Picture date();
  static Picture date_blank_zero();
  // A whole number right-aligned in `places`.
  static Picture number(int places);
  // A pattern such as "P(<<<)###-####PB": between the two P's, "#" and "<" are digit
  // positions ("<" blank while the number has no digit yet) and every other character is
  // kept; a trailing B shows a number of zero as blanks.
  static Picture pattern(std::string_view text);

  Kind kind() const { return kind_; }
  bool none() const { return kind_ == Kind::none; }
  int width() const { return width_; }

  // What the field shows for the variable, width() characters.
  std::string format(const Var& var) const;
  // Reads the text shown in the field back into the variable. `this_year` decides the
  // century of a two-digit year.
  void read(std::string_view shown, const Var& var, int this_year) const;
  // False for a text that read() would not take as typed: a date that does not exist. A
  // date of blanks or zeros is readable: it is no date.
  bool readable(std::string_view shown, int this_year) const;

  // Editing: the text the editor starts from, the positions it may change and the
  // characters it takes there.
  std::string edit_text(std::string_view shown) const;
  std::vector<int> edit_positions() const;
  bool accepts(unsigned char c) const;
  // A date is typed over whole: the first character typed at its start blanks the rest,
  // so that "070493" typed over " 3/14/26" reads as 7/04/93.
  bool typed_over_whole() const { return kind_ == Kind::date || kind_ == Kind::date_blank_zero; }

 private:
  Picture(Kind kind, int width) : kind_(kind), width_(width) {}
  std::string normal_pattern(std::string_view text) const;
  bool is_digit_position(int i) const { return mask_[i] == '#' || mask_[i] == '<'; }

  Kind kind_ = Kind::none;
  int width_ = 0;
  std::string mask_;  // pattern between the P's
  bool blank_when_zero_ = false;
};

// Day number of a date typed as month, day and year ("7/4/93", " 7/04/93", "070493",
// "07/04/1993"); 0 when the text is blank or not a valid date. A two-digit year "00" is
// 1900, the year that stands for "year unknown"; any other two-digit year is the latest
// year ending in those digits that is at most ten years after this year (in 2026: 01-36
// are 2001-2036, 37-99 are 1937-1999).
std::int32_t read_date(std::string_view text, int this_year);
std::string format_date(std::int32_t day_number);
int full_year(int two_digits, int this_year);

}  // namespace kithly::screen
