#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Reading and writing runs of cells of the screen, rows and columns from 1; whatever falls
// outside the screen is left out.
namespace kithly::screen {

using platform::Cell;
using platform::CellGrid;

Cell* cell_at(CellGrid& cells, int row, int col);
const Cell* cell_at(const CellGrid& cells, int row, int col);

// The characters of `width` cells from row, col.
std::string read_cells(const CellGrid& cells, int row, int col, int width);

// Writes characters; with no attribute the cells keep theirs.
void write_cells(CellGrid& cells, int row, int col, std::string_view bytes,
                 std::optional<std::uint8_t> attr);

}  // namespace kithly::screen
