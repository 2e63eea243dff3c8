#include "store/entry_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kithly::store {
namespace {

// Entries as a key makes them: a few long leading values shared by many (a category), then
// names that repeat, then a distinct tail, so that order is decided anywhere in the entry.
std::vector<std::string> key_like_entries(std::size_t count, std::size_t size, unsigned seed) {
  const std::string heads[] = {"FRIENDS        ", "FAMILY         ", "FRIENDS OF WORK"};
  const std::string names[] = {"SMITH", "SMITHE", "JONES", "", "\xff\xff"};
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string e = heads[random() % 3] + names[random() % 5];
    e += static_cast<char>(random() % 3);
    e.resize(size, '\0');
    if (random() % 4 == 0) e[size - 1] = static_cast<char>(random());
    out.push_back(e);
  }
  return out;
}

TEST(SortEntries, OrdersEntriesBytewiseWhereverTheyFirstDiffer) {
  struct Case {
    std::size_t count;
    std::size_t size;
  };
  // Sizes below, at and past the eight bytes compared at a time; counts below and above
  // the groups sorted by comparison.
  const Case cases[] = {{0, 12}, {1, 12},  {2, 3},     {63, 8},    {64, 8},
                        {65, 9}, {500, 3}, {3000, 16}, {3000, 23}, {20000, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " entries of " + std::to_string(c.size) + " bytes");
    std::vector<std::string> in = key_like_entries(c.count, c.size, static_cast<unsigned>(c.size));
    std::vector<std::uint8_t> bytes;
    for (const std::string& e : in) bytes.insert(bytes.end(), e.begin(), e.end());
    sort_entries(bytes, c.size);
    std::sort(in.begin(), in.end());  // as unsigned bytes, as memcmp orders them
    std::string expected;
    for (const std::string& e : in) expected += e;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  }
}

}  // namespace
}  // namespace kithly::store
