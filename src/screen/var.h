#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/field_types.h"

// A field's variable, bound by reference: a fixed-width record text, a free-length text or a
// number. Screens are declared with these so that accepting a field writes straight into
// the record buffer or the procedure's local.
namespace kithly::screen {

class Var {
 public:
  Var() = default;  // no variable
  template <std::size_t N>
  Var(base::Text<N>& text)
      : kind_(Kind::fixed_text), ptr_(text.chars.data()), width_(N) {}  // NOLINT
  Var(std::string& text) : kind_(Kind::string), ptr_(&text) {}          // NOLINT
  Var(base::Short& number) : kind_(Kind::short_le), ptr_(&number) {}    // NOLINT
  Var(base::Long& number) : kind_(Kind::long_le), ptr_(&number) {}      // NOLINT
  Var(std::int16_t& number) : kind_(Kind::int16), ptr_(&number) {}      // NOLINT
  Var(std::int32_t& number) : kind_(Kind::int32), ptr_(&number) {}      // NOLINT
  Var(std::uint8_t& number) : kind_(Kind::byte), ptr_(&number) {}       // NOLINT

  bool bound() const { return kind_ != Kind::none; }
  // Width of a fixed-width text; 0 for anything else (no limit of its own).
  std::size_t width() const { return width_; }

  // The value as text: a text as it stands, a number in decimal.
  std::string text() const;
  // A fixed-width text is cut or padded; a number takes the leading whole number of the text
  // (0 when there is none).
  void set_text(std::string_view value) const;
  // A number as it stands; a text read as a whole number.
  std::int64_t number() const;
  void set_number(std::int64_t value) const;

  bool operator==(const Var& other) const { return ptr_ == other.ptr_; }

 private:
  enum class Kind : std::uint8_t {
    none,
    fixed_text,
    string,
    short_le,
    long_le,
    int16,
    int32,
    byte
  };
  Kind kind_ = Kind::none;
  void* ptr_ = nullptr;
  std::size_t width_ = 0;
};

}  // namespace kithly::screen
