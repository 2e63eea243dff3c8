/*
 * Works out where the arrow keys and typed letters lead in a menu, from item boxes and texts
 * alone. menu_neighbours() asks nearest() once per direction and item, giving it a test for the
 * direction and a stricter one to try first. Results are indexes into the vector passed in, so the
 * caller must keep its items in the same order.
 */
#include "screen/menu_layout.h"

#include <cstdlib>
#include <functional>
#include <limits>

namespace kithly::screen {
namespace {

// Boxes that only touch do not overlap: columns 1 to 4 and a box starting at column 5 give 5 < 5,
// which is false.
bool overlaps(const ItemBox& a, const ItemBox& b) {
  return a.col < b.col + b.width && b.col < a.col + a.width;
}

// Between the items' centres, in half columns.
long distance(const ItemBox& a, const ItemBox& b) {
  // 2 * col + width is twice the centre, so a row worth two columns counts 4. Items one row apart
  // in the same columns get 16, items of equal width 3 columns apart on one row get 36.
  long rows = 4L * (a.row - b.row);
  long cols = (2L * a.col + a.width) - (2L * b.col + b.width);
  return rows * rows + cols * cols;
}

// The nearest item j that `preferred` accepts, else the nearest that `lies` accepts.
int nearest(const std::vector<ItemBox>& items, std::size_t from,
            const std::function<bool(const ItemBox&)>& lies,
            const std::function<bool(const ItemBox&)>& preferred) {
  for (const auto* test : {&preferred, &lies}) {
    int best = -1;
    long best_distance = std::numeric_limits<long>::max();
    for (std::size_t j = 0; j < items.size(); ++j) {
      // `lies` is checked in both passes, because `preferred` alone says nothing of the direction:
      // the same-row test would also accept items on the other side.
      if (j == from || !lies(items[j]) || !(*test)(items[j])) continue;
      long d = distance(items[from], items[j]);
      if (d < best_distance) {
        best = static_cast<int>(j);
        best_distance = d;
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

// Folds a to z only; other codes, accented letters among them, match just themselves.
unsigned char folded(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

}  // namespace

std::vector<Neighbours> menu_neighbours(const std::vector<ItemBox>& items) {
  std::vector<Neighbours> result(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemBox& me = items[i];
    auto columns_overlap = [&](const ItemBox& other) { return overlaps(me, other); };
    auto same_row = [&](const ItemBox& other) { return other.row == me.row; };
    result[i].up = nearest(
        items, i, [&](const ItemBox& o) { return o.row < me.row; }, columns_overlap);
    result[i].down = nearest(
        items, i, [&](const ItemBox& o) { return o.row > me.row; }, columns_overlap);
    result[i].left = nearest(
        items, i, [&](const ItemBox& o) { return o.col + o.width <= me.col; }, same_row);
    result[i].right = nearest(
        items, i, [&](const ItemBox& o) { return o.col >= me.col + me.width; }, same_row);
  }
  return result;
}

int item_by_letter(const std::vector<std::string>& texts, int from, unsigned char letter) {
  int n = static_cast<int>(texts.size());
  // The last step, n, comes back to `from` itself. With no texts the loop body does not run, so
  // there is no division by zero.
  for (int step = 1; step <= n; ++step) {
    int i = (from + step) % n;
    std::size_t first = texts[i].find_first_not_of(' ');
    if (first != std::string::npos &&
        folded(static_cast<unsigned char>(texts[i][first])) == folded(letter))
      return i;
  }
  return -1;
}

}  // namespace kithly::screen
