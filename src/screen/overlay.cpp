#include "screen/overlay.h"

#include "screen/cell_glyphs.h"
#include "screen/layer.h"

namespace kithly::screen {

Overlay::Overlay(Layer& layer, Rect rect) : layer_(layer), rect_(rect) {
  for (int r = 0; r < rect.rows; ++r)
    for (int c = 0; c < rect.cols; ++c) {
      const Cell* at = cell_at(layer.cells(), rect.top + r, rect.left + c);
      // A blank stands in for a position off the grid, so that the destructor's running index
      // stays in step.
      covered_.push_back(at ? *at : Cell{});
    }
}

Overlay::~Overlay() {
  std::size_t i = 0;
  for (int r = 0; r < rect_.rows; ++r)
    for (int c = 0; c < rect_.cols; ++c, ++i)
      if (Cell* at = cell_at(layer_.cells(), rect_.top + r, rect_.left + c)) *at = covered_[i];
}

void draw_box(CellGrid& cells, Rect rect, std::uint8_t attr) {
  static const std::string kLines = cell_glyphs("┌┐└┘─│");
  int bottom = rect.top + rect.rows - 1;
  int right = rect.left + rect.cols - 1;
  for (int r = rect.top; r <= bottom; ++r)
    for (int c = rect.left; c <= right; ++c) {
      Cell* at = cell_at(cells, r, c);
      if (!at) continue;
      bool top_or_bottom = r == rect.top || r == bottom;
      bool side = c == rect.left || c == right;
      char ch = ' ';
      if (top_or_bottom && side) {
        ch = kLines[(r == bottom ? 2 : 0) + (c == right ? 1 : 0)];
      } else if (top_or_bottom) {
        ch = kLines[4];
      } else if (side) {
        ch = kLines[5];
      }
      *at = {static_cast<std::uint8_t>(ch), attr};
    }
}

}  // namespace kithly::screen
