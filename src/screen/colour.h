#pragma once

#include <cstdint>
#include <optional>

// Colour attributes of the PC text screen: foreground in bits 0-3, background in bits 4-6,
// blink in bit 7.
namespace kithly::screen {

enum Colours : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

inline constexpr std::uint8_t kBlinkBit = 0x80;
inline constexpr std::uint8_t kBrightBit = 0x08;

constexpr std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}

// Foreground and background swapped; the blink bit stays. A background has no bright half,
// so a bright foreground comes back as its dark colour.
constexpr std::uint8_t reversed(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr & kBlinkBit) | ((attr & 0x07) << 4) |
                                   ((attr >> 4) & 0x07));
}

// An element's colour: its own attribute (none: the screen's colour, which every element
// starts from) and the four colour options.
struct Colour {
  std::optional<std::uint8_t> attr;
  bool inherit = false;  // take the attribute already on the screen instead of attr
  bool blink = false;
  bool bright = false;
  bool reverse = false;

  // The attribute painted over a cell that now has `underneath`, on a screen of `screen`.
  std::uint8_t over(std::uint8_t underneath, std::uint8_t screen) const;
};

constexpr Colour on(int foreground, int background) {
  Colour c;
  c.attr = attribute(foreground, background);
  return c;
}
// The colour of whatever the element is painted over.
constexpr Colour inherited() {
  Colour c;
  c.inherit = true;
  return c;
}
constexpr Colour blinking(Colour c) {
  c.blink = true;
  return c;
}

// The colour of a field or menu item while it is current.
struct Selected {
  enum class Kind : std::uint8_t { same, own, reverse };
  Kind kind = Kind::same;
  std::uint8_t attr = 0;

  std::uint8_t of(std::uint8_t normal) const;
};

constexpr Selected selected(int foreground, int background) {
  return {Selected::Kind::own, attribute(foreground, background)};
}
constexpr Selected selected_reverse() {
  return {Selected::Kind::reverse};
}

}  // namespace kithly::screen
