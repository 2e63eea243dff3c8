/*
 * Carries values between a bound variable and the screen, as text or as a number, by switching on
 * the kind fixed when the variable was bound. Text and number calls fall back on each other:
 * number kinds produce text through number(), text kinds produce numbers through text(). Both
 * sides handle the unbound kind, so the fallback ends after one step.
 */
#include "screen/var.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kithly::screen {
namespace {

// Skips blanks and one plus sign, then stops at the first character that is not a digit, so "  +12
// kg" gives 12. Text without a number, or with one too large for 64 bits, leaves the 0 set
// beforehand.
std::int64_t leading_number(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  std::int64_t value = 0;
  const char* first = text.data() + start;
  if (*first == '+') ++first;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string Var::text() const {
  switch (kind_) {
    case Kind::none:
      return {};
    case Kind::fixed_text:
      return std::string(static_cast<const char*>(ptr_), width_);
    case Kind::string:
      return *static_cast<const std::string*>(ptr_);
    default:
      return std::to_string(number());
  }
}

void Var::set_text(std::string_view value) const {
  switch (kind_) {
    case Kind::none:
      return;
    case Kind::fixed_text: {
      char* chars = static_cast<char*>(ptr_);
      // With a width of 5, "AB" is stored as "AB" and three blanks, and "ABCDEFG" as "ABCDE"; no
      // terminator is written.
      std::size_t n = std::min(value.size(), width_);
      std::memcpy(chars, value.data(), n);
      std::fill(chars + n, chars + width_, ' ');
      return;
    }
    case Kind::string:
      *static_cast<std::string*>(ptr_) = std::string(value);
      return;
    default:
      set_number(leading_number(value));
  }
}

std::int64_t Var::number() const {
  switch (kind_) {
    case Kind::short_le:
      return static_cast<base::Short*>(ptr_)->get();
    case Kind::long_le:
      return static_cast<base::Long*>(ptr_)->get();
    case Kind::int16:
      return *static_cast<std::int16_t*>(ptr_);
    case Kind::int32:
      return *static_cast<std::int32_t*>(ptr_);
    case Kind::byte:
      return *static_cast<std::uint8_t*>(ptr_);
    // An unbound variable has empty text and so reads as 0.
    default:
      return leading_number(text());
  }
}

// Narrower kinds keep only the low bits: 300 put into a byte is stored as 44.
void Var::set_number(std::int64_t value) const {
  switch (kind_) {
    case Kind::short_le:
      static_cast<base::Short*>(ptr_)->set(static_cast<std::int16_t>(value));
      return;
    case Kind::long_le:
      static_cast<base::Long*>(ptr_)->set(static_cast<std::int32_t>(value));
      return;
    case Kind::int16:
      *static_cast<std::int16_t*>(ptr_) = static_cast<std::int16_t>(value);
      return;
    case Kind::int32:
      *static_cast<std::int32_t*>(ptr_) = static_cast<std::int32_t>(value);
      return;
    case Kind::byte:
      *static_cast<std::uint8_t*>(ptr_) = static_cast<std::uint8_t>(value);
      return;
    default:
      set_text(std::to_string(value));
  }
}

}  // namespace kithly::screen
