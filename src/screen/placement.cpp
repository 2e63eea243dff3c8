/*
 * Chooses a window's rectangle, with rows and columns decided independently of each other.
 */
#include "screen/placement.h"

#include "platform/platform.h"

namespace kithly::screen {
namespace {

int place_rows(int size, int row) {
  constexpr int kRows = platform::kScreenRows;
  if (row >= 1 && row + size - 1 <= kRows) return row;
  // The window ends just above the row: 5 rows from row 23 of 25 give top 18, so rows 18 to 22.
  if (row - size >= 1) return row - size;
  return (kRows - size) / 2 + 1;
}

int place_cols(int size, int col) {
  constexpr int kCols = platform::kScreenCols;
  if (col >= 1 && col + size - 1 <= kCols) return col;
  // Here the column itself is the last one covered: 20 columns from column 70 of 80 start at 51.
  if (col - size + 1 >= 1 && col <= kCols) return col - size + 1;
  return (kCols - size) / 2 + 1;
}

}  // namespace

Rect place_window(int rows, int cols, std::optional<Position> at, Position cursor) {
  rows = rows <= 0 || rows > platform::kScreenRows ? platform::kScreenRows : rows;
  cols = cols <= 0 || cols > platform::kScreenCols ? platform::kScreenCols : cols;
  if (rows == platform::kScreenRows && cols == platform::kScreenCols) return {1, 1, rows, cols};
  Position from = at.value_or(cursor);
  return {place_rows(rows, from.row), place_cols(cols, from.col), rows, cols};
}

}  // namespace kithly::screen
