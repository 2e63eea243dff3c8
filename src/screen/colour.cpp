/*
 * Works out the attribute byte a cell is painted with, from an element's colour options or a
 * selection's kind.
 */
#include "screen/colour.h"

namespace kithly::screen {

std::uint8_t Colour::over(std::uint8_t underneath, std::uint8_t screen) const {
  std::uint8_t a = inherit ? underneath : attr.value_or(screen);
  if (blink) a |= kBlinkBit;
  if (bright) a |= kBrightBit;
  // Comes last, so a bright foreground loses its bright bit in the swap: 0x1F gives 0x71.
  if (reverse) a = reversed(a);
  return a;
}

std::uint8_t Selected::of(std::uint8_t normal) const {
  switch (kind) {
    case Kind::own:
      return attr;
    case Kind::reverse:
      return reversed(normal);
    case Kind::same:
      break;
  }
  return normal;
}

}  // namespace kithly::screen
