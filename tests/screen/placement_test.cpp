#include "screen/placement.h"

#include <gtest/gtest.h>

namespace kithly::screen {
namespace {

TEST(Placement, WindowsGoBelowAndRightOfTheirPositionElseAboveOrEndingThereElseCentred) {
  struct Case {
    int rows, cols;
    std::optional<Position> at;
    Position cursor;
    Rect placed;
  };
  const Case cases[] = {
      {25, 80, Position{5, 9}, {1, 1}, {1, 1, 25, 80}},  // a full screen always at 1, 1
      {0, 0, std::nullopt, {12, 40}, {1, 1, 25, 80}},    // 0 means the full height or width
      {8, 35, Position{1, 24}, {1, 1}, {1, 24, 8, 35}},  // fits below and to the right
      {21, 22, Position{3, 31}, {1, 1}, {3, 31, 21, 22}},
      {10, 30, Position{20, 10}, {1, 1}, {10, 10, 10, 30}},  // above the row
      {10, 30, Position{5, 60}, {1, 1}, {5, 31, 10, 30}},    // ends at the column
      {20, 30, Position{10, 10}, {1, 1}, {3, 10, 20, 30}},   // fits neither way: centred
      {5, 70, Position{2, 40}, {1, 1}, {2, 6, 5, 70}},
      {25, 40, Position{3, 1}, {1, 1}, {1, 1, 25, 40}},
      {6, 20, std::nullopt, {15, 70}, {15, 51, 6, 20}},  // by the cursor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
    EXPECT_EQ(place_window(c.rows, c.cols, c.at, c.cursor), c.placed);
  }
}

}  // namespace
}  // namespace kithly::screen
