/*
 * Builds a text element of `height` equal lines; neither size may be negative, as both are cast to
 * an unsigned type.
 */
#include "screen/shadow.h"

#include <string>
#include <vector>

namespace kithly::screen {

screen::Element shadow(int row, int col, int height, int width, screen::Colour colour) {
  std::vector<std::string> lines(static_cast<std::size_t>(height),
                                 std::string(static_cast<std::size_t>(width), '\xB0'));
  return screen::Text{row, col, std::move(lines), colour};
}

}  // namespace kithly::screen
