#include "screen/grid.h"

#include <gtest/gtest.h>

namespace kithly::screen {
namespace {

// Cells outside the screen read as blanks, wherever the run starts or ends.
TEST(Grid, ReadingCellsLeavesOutWhatFallsOffTheScreen) {
  CellGrid cells{};
  for (Cell& c : cells) c.ch = '.';
  write_cells(cells, 1, 1, "ab", std::nullopt);
  write_cells(cells, 25, 79, "yz", std::nullopt);
  struct {
    int row, col, width;
    const char* read;
  } cases[] = {
      {1, 1, 3, "ab."}, {1, -1, 4, "  ab"}, {25, 79, 4, "yz  "}, {0, 1, 3, "   "},
      {26, 1, 2, "  "}, {1, 81, 2, "  "},   {1, 1, 0, ""},       {1, 2, -1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_cells(cells, c.row, c.col, c.width), c.read)
        << c.row << "," << c.col << "," << c.width;
}

}  // namespace
}  // namespace kithly::screen
