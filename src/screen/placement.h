#pragma once

#include <optional>

#include "screen/elements.h"

namespace kithly::screen {

// A window's place on the screen, rows and columns from 1.
struct Rect {
  int top = 1, left = 1, rows = 25, cols = 80;
  bool operator==(const Rect&) const = default;
};

// Where a window of rows x cols (0 = the full height or width) goes. A full screen takes
// the whole screen. Otherwise, from the given position or else the cursor: below the row
// when it fits there, else above it, else centred; right of the column when it fits, else
// ending at the column, else centred.
Rect place_window(int rows, int cols, std::optional<Position> at, Position cursor);

}  // namespace kithly::screen
