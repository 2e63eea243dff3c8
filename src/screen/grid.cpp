/*
 * Maps rows and columns onto the flat, row-by-row cell array and copies runs of characters through
 * it.
 */
#include "screen/grid.h"

#include <algorithm>

namespace kithly::screen {

Cell* cell_at(CellGrid& cells, int row, int col) {
  if (row < 1 || row > platform::kScreenRows || col < 1 || col > platform::kScreenCols)
    return nullptr;
  // On 80 columns, row 2, column 3 is index 1 * 80 + 2 = 82.
  return &cells[static_cast<std::size_t>((row - 1) * platform::kScreenCols + (col - 1))];
}

const Cell* cell_at(const CellGrid& cells, int row, int col) {
  return cell_at(const_cast<CellGrid&>(cells), row, col);
}

std::string read_cells(const CellGrid& cells, int row, int col, int width) {
  // Cells off the screen read as blanks, so the length stays `width`: from column -1 with width 4,
  // columns 1 and 2 land at indexes 2 and 3.
  std::string out(static_cast<std::size_t>(std::max(width, 0)), ' ');
  if (row < 1 || row > platform::kScreenRows) return out;
  const int first = std::max(col, 1);
  const int last = std::min(col + width - 1, platform::kScreenCols);
  const Cell* from = &cells[static_cast<std::size_t>((row - 1) * platform::kScreenCols)];
  for (int c = first; c <= last; ++c)
    out[static_cast<std::size_t>(c - col)] = static_cast<char>(from[c - 1].ch);
  return out;
}

void write_cells(CellGrid& cells, int row, int col, std::string_view bytes,
                 std::optional<std::uint8_t> attr) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Cell* c = cell_at(cells, row, col + static_cast<int>(i));
    if (!c) continue;
    c->ch = static_cast<std::uint8_t>(bytes[i]);
    if (attr) c->attr = *attr;
  }
}

}  // namespace kithly::screen
