#pragma once

#include <string>
#include <vector>

// Which menu item each arrow key leads to, fixed from the items' places when the screen
// opens, and the letter search.
namespace kithly::screen {

struct ItemBox {
  int row = 1, col = 1, width = 1;
};

// Item indexes (from 0) reached by the arrows; -1 where there is none.
struct Neighbours {
  int up = -1, down = -1, left = -1, right = -1;
  bool operator==(const Neighbours&) const = default;
};

// Up and Down: the nearest item above or below whose columns overlap the item's; Left and
// Right: the nearest item on the same row; where there is none, the nearest item lying in
// that direction at all (wholly above, below, left or right of it). Distances are between
// the items' centres, a row counting as two columns (a cell is about twice as high as
// wide); ties go to the earlier item.
std::vector<Neighbours> menu_neighbours(const std::vector<ItemBox>& items);

// The next item after `from` (wrapping round, `from` itself last) whose text begins, after
// leading blanks, with `letter`, capitals and small letters alike; -1 when none does.
int item_by_letter(const std::vector<std::string>& texts, int from, unsigned char letter);

}  // namespace kithly::screen
