#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The field types of the records as they lie in a record's bytes: fixed-width
// blank-padded text, and little-endian 16- and 32-bit integers without alignment, so a
// record struct is exactly its stored image.
namespace kithly::base {

template <std::size_t N>
struct Text {
  std::array<char, N> chars;

  Text() { chars.fill(' '); }
  Text(std::string_view value) { assign(value); }  // NOLINT: assignment from text is the norm

  // Cuts at the width, pads with blanks.
  void assign(std::string_view value) {
    std::size_t n = std::min(value.size(), N);
    std::memcpy(chars.data(), value.data(), n);
    std::fill(chars.begin() + n, chars.end(), ' ');
  }
  Text& operator=(std::string_view value) {
    assign(value);
    return *this;
  }
  void fill(char c) { chars.fill(c); }

  static constexpr std::size_t size() { return N; }
  std::string_view view() const { return {chars.data(), N}; }
  std::string str() const { return std::string(view()); }
  // The text without its trailing blanks.
  std::string clip() const {
    std::string_view v = view();
    std::size_t end = v.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(v.substr(0, end + 1));
  }
  bool blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }
  char& operator[](std::size_t i) { return chars[i]; }
  char operator[](std::size_t i) const { return chars[i]; }
  bool operator==(const Text&) const = default;
  bool operator==(std::string_view other) const { return *this == Text(other); }
};

template <typename Int>
struct LittleEndian {
  std::array<std::uint8_t, sizeof(Int)> bytes{};

  LittleEndian() = default;
  LittleEndian(Int value) { set(value); }  // NOLINT: behaves as the number it holds

  void set(Int value) {
    auto u = static_cast<std::make_unsigned_t<Int>>(value);
    for (std::size_t i = 0; i < sizeof(Int); ++i)
      bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  Int get() const {
    std::make_unsigned_t<Int> u = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
      u |= static_cast<std::make_unsigned_t<Int>>(bytes[i]) << (8 * i);
    return static_cast<Int>(u);
  }
  LittleEndian& operator=(Int value) {
    set(value);
    return *this;
  }
  operator Int() const { return get(); }  // NOLINT
};

using Short = LittleEndian<std::int16_t>;
using Long = LittleEndian<std::int32_t>;

static_assert(sizeof(Text<34>) == 34 && alignof(Text<34>) == 1);
static_assert(sizeof(Short) == 2 && alignof(Short) == 1);
static_assert(sizeof(Long) == 4 && alignof(Long) == 1);

enum class FieldType : std::uint8_t { text, short_int, long_int };

// Lowest and highest values of the clear variants: one above the type's minimum.
inline constexpr std::int16_t kLowestShort = -32767;
inline constexpr std::int16_t kHighestShort = 32767;
inline constexpr std::int32_t kLowestLong = -2147483647;
inline constexpr std::int32_t kHighestLong = 2147483647;

}  // namespace kithly::base
