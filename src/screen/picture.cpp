/*
 * Converts between a variable's value and the text shown for it, by kind of picture. format()
 * makes the text from the variable and read() stores an edited text back; in between, edit_text(),
 * edit_positions() and accepts() prepare the text for editing, say where the cursor may stand and
 * which characters may be typed. Pattern pictures send both directions through normal_pattern(),
 * so the stored and the shown form agree. Dates are held as day numbers, with 0 for no date.
 */
#include "screen/picture.h"

#include <cmath>
#include <cstdlib>

#include "base/dates.h"

namespace kithly::screen {
namespace {

// Pads with blanks or cuts at the right, so the result has exactly `width` characters.
std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string two_digits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::int64_t read_number(std::string_view shown) {
  std::size_t first = shown.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  std::string text(shown.substr(first, shown.find_last_not_of(' ') - first + 1));
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number, or the result is 0. The limit of 9e18 keeps llround() within
  // 64 bits. Exponents and fractions are read too: "1e3" gives 1000 and "2.5" gives 3.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > 9e18)
    return 0;
  return std::llround(value);
}

}  // namespace

int full_year(int two_digits, int this_year) {
  if (two_digits == 0) return 1900;
  // Picks the year with these two digits among the hundred that end ten years ahead. For this_year
  // 2024 the limit is 2034: 34 gives 2034, but 35 leaves a remainder of 99 and gives 1935. 0 is
  // settled before this and always means 1900.
  int limit = this_year + 10;
  return limit - (((limit - two_digits) % 100) + 100) % 100;
}

// Expects month, day, year. Digits are gathered into groups split by blanks, slashes, hyphens or
// points, however many of them; another character makes the date unreadable, which gives 0.
std::int32_t read_date(std::string_view text, int this_year) {
  std::vector<std::string> groups;
  bool in_group = false;
  for (char c : text) {
    if (is_digit(c)) {
      if (!in_group) groups.emplace_back();
      groups.back() += c;
      in_group = true;
    } else if (c == ' ' || c == '/' || c == '-' || c == '.') {
      in_group = false;
    } else {
      return 0;
    }
  }
  // Digits typed without separators are cut by position: "010224" becomes 01, 02 and 24, and eight
  // digits leave a four-digit year.
  if (groups.size() == 1 && (groups[0].size() == 6 || groups[0].size() == 8)) {
    std::string digits = groups[0];
    groups = {digits.substr(0, 2), digits.substr(2, 2), digits.substr(4)};
  }
  if (groups.size() != 3 || groups[0].size() > 2 || groups[1].size() > 2) return 0;
  const std::string& y = groups[2];
  int year = std::atoi(y.c_str());
  // Years of one or two digits get their century from full_year(), four digits are taken as they
  // stand, and three or more than four are refused.
  if (y.size() <= 2) {
    year = full_year(year, this_year);
  } else if (y.size() != 4) {
    return 0;
  }
  return base::to_day_number(year, std::atoi(groups[0].c_str()), std::atoi(groups[1].c_str()));
}

std::string format_date(std::int32_t day_number) {
  base::Date d = base::from_day_number(day_number);
  std::string month = std::to_string(d.month);
  // The month is padded with a blank and the day with a zero, as in " 3/07/24", so the text is
  // always 8 wide, the width of the date pictures.
  return std::string(2 - month.size(), ' ') + month + "/" + two_digits(d.day) + "/" +
         two_digits(d.year % 100);
}

Picture Picture::text(int width) {
  return {Kind::text, width};
}
Picture Picture::date() {
  return {Kind::date, 8};
}
Picture Picture::date_blank_zero() {
  return {Kind::date_blank_zero, 8};
}
Picture Picture::number(int places) {
  return {Kind::number, places};
}

Picture Picture::pattern(std::string_view text) {
  // The mask lies between the first P and the last, and a B after the last asks for blanks when
  // zero: "P<<-<<PB" gives the mask "<<-<<" and width 5. Both P marks must be there.
  std::size_t open = text.find('P');
  std::size_t close = text.rfind('P');
  Picture p{Kind::pattern, 0};
  p.mask_ = std::string(text.substr(open + 1, close - open - 1));
  p.blank_when_zero_ = text.substr(close + 1).find('B') != std::string_view::npos;
  p.width_ = static_cast<int>(p.mask_.size());
  return p;
}

// A pattern text in the picture's form: the digits where they stand (or, for a text not in
// the picture's form, all its digits right-aligned into the digit positions), the literals
// put back, "<" positions blank up to the first digit that is not 0, and blanks when the
// number is zero and the picture says so.
std::string Picture::normal_pattern(std::string_view text) const {
  std::string digits(mask_.size(), ' ');
  // In form means at least as long as the mask, literals in their places, digits or blanks
  // elsewhere, and nothing but blanks beyond the mask.
  bool in_form = text.size() >= mask_.size() && is_blank(text.substr(mask_.size()));
  for (std::size_t i = 0; in_form && i < mask_.size(); ++i) {
    int pos = static_cast<int>(i);
    in_form = is_digit_position(pos) ? (is_digit(text[i]) || text[i] == ' ') : text[i] == mask_[i];
  }
  if (in_form) {
    for (std::size_t i = 0; i < mask_.size(); ++i)
      if (is_digit_position(static_cast<int>(i))) digits[i] = text[i];
  } else {
    std::string typed;
    for (char c : text)
      if (is_digit(c)) typed += c;
    // Digits are dealt out from the right; positions left over get 0 and surplus digits at the
    // front are dropped. With the mask "<<-<<", "123" becomes 01-23 here and " 1-23" after the
    // loop below.
    for (std::size_t i = mask_.size(); i-- > 0;) {
      if (!is_digit_position(static_cast<int>(i))) continue;
      digits[i] = typed.empty() ? '0' : typed.back();
      if (!typed.empty()) typed.pop_back();
    }
  }
  std::string out(mask_.size(), ' ');
  bool leading = true;
  bool zero = true;
  for (std::size_t i = 0; i < mask_.size(); ++i) {
    if (!is_digit_position(static_cast<int>(i))) {
      out[i] = mask_[i];
      continue;
    }
    char d = digits[i];
    // A blank counts as zero here, so a text without digits is also blanked when the picture asks
    // for it.
    if (d != ' ' && d != '0') zero = false;
    if (d != ' ' && d != '0') leading = false;
    out[i] = (mask_[i] == '<' && leading) ? ' ' : d;
  }
  // The literals go too, leaving the field wholly blank; edit_text() puts them back for typing.
  if (zero && blank_when_zero_) return std::string(mask_.size(), ' ');
  return out;
}

std::string Picture::format(const Var& var) const {
  switch (kind_) {
    case Kind::none:
      return {};
    case Kind::text:
      return fitted(var.text(), width_);
    case Kind::date:
      return format_date(static_cast<std::int32_t>(var.number()));
    case Kind::date_blank_zero:
      return var.number() == 0 ? std::string(8, ' ')
                               : format_date(static_cast<std::int32_t>(var.number()));
    case Kind::number: {
      std::string digits = std::to_string(var.number());
      // A number that does not fit is shown as a row of signs rather than cut to a wrong value: in
      // width 4, 12345 gives "####" and 42 gives "  42".
      if (static_cast<int>(digits.size()) > width_) return std::string(width_, '#');
      return std::string(width_ - digits.size(), ' ') + digits;
    }
    case Kind::pattern:
      return normal_pattern(var.text());
  }
  return {};
}

void Picture::read(std::string_view shown, const Var& var, int this_year) const {
  switch (kind_) {
    case Kind::none:
      return;
    case Kind::text:
      var.set_text(fitted(std::string(shown), width_));
      return;
    case Kind::date:
    case Kind::date_blank_zero:
      // An unreadable date is stored as 0, just like a blank one; readable() tells the two apart.
      var.set_number(read_date(shown, this_year));
      return;
    case Kind::number:
      var.set_number(read_number(shown));
      return;
    case Kind::pattern:
      var.set_text(normal_pattern(shown));
      return;
  }
}

bool Picture::readable(std::string_view shown, int this_year) const {
  if (kind_ != Kind::date && kind_ != Kind::date_blank_zero) return true;
  // Zeros and separators count as blank, so "00/00/00" passes as no date.
  bool blank = shown.find_first_not_of(" /-.0") == std::string_view::npos;
  return blank || read_date(shown, this_year) != 0;
}

std::string Picture::edit_text(std::string_view shown) const {
  std::string text = fitted(std::string(shown), width_);
  if (kind_ == Kind::pattern && is_blank(text)) {
    // The cursor stops only at digit positions, so the literals cannot be typed and have to be put
    // in before editing begins.
    for (std::size_t i = 0; i < mask_.size(); ++i)
      text[i] = is_digit_position(static_cast<int>(i)) ? ' ' : mask_[i];
  }
  return text;
}

std::vector<int> Picture::edit_positions() const {
  std::vector<int> positions;
  // Other kinds than patterns can be edited at every position.
  for (int i = 0; i < width_; ++i)
    if (kind_ != Kind::pattern || is_digit_position(i)) positions.push_back(i);
  return positions;
}

bool Picture::accepts(unsigned char c) const {
  switch (kind_) {
    case Kind::number:
      // The point and the exponent letters are let in because read_number() understands them.
      return is_digit(static_cast<char>(c)) || c == '.' || c == '-' || c == 'e' || c == 'E';
    case Kind::pattern:
      return is_digit(static_cast<char>(c)) || c == ' ';
    default:
      // Text and dates take all but control codes; a wrong character in a date shows up later, in
      // readable().
      return c >= 32;
  }
}

}  // namespace kithly::screen
