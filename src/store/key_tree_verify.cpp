/*
 * Walks the tree from the root, left to right, and collects problems as text instead of stopping
 * at the first. Each page gets the range its parent's separators allow, low included and high
 * excluded. The walk gathers the leaves in tree order and passes their entries through a callback
 * that checks order and counts, after which the leaf links and the total are compared with what
 * was gathered.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store/key_tree_page.h"

// The check of a whole key file: every page, every bound, the leaf links and the count.
namespace kithly::store {

void KeyTree::verify_node(std::uint32_t page, std::uint32_t level, const std::uint8_t* low,
                          const std::uint8_t* high, std::vector<LeafLinks>& leaves,
                          std::vector<std::string>& problems,
                          const std::function<void(const std::uint8_t*)>& each,
                          std::vector<std::uint8_t>& visited) {
  if (problems.size() > 20) return;
  // This must come before visited is indexed by the page number. Page 0 is refused because 0
  // stands for no page in the leaf links.
  if (page == 0 || page >= cache_.page_count()) {
    problems.push_back("key page number " + std::to_string(page) + " out of range");
    return;
  }
  // Marking pages also ends the recursion when a damaged child number leads back to a page above.
  if (visited[page]) {
    problems.push_back("key page " + std::to_string(page) + " is reached twice");
    return;
  }
  visited[page] = 1;
  std::uint8_t* p = nullptr;
  Status status = cache_.fetch(page, p);
  if (!status.ok()) {
    problems.push_back(status.detail.empty() ? error_text_of(status.code) : status.detail);
    return;
  }
  std::size_t count = count_of(p);
  auto in_bounds = [&](const std::uint8_t* x) {
    return (low == nullptr || std::memcmp(x, low, entry_size_) >= 0) &&
           (high == nullptr || std::memcmp(x, high, entry_size_) < 0);
  };
  if (level == 1) {
    if (p[4] != kLeaf || count > leaf_capacity_) {
      problems.push_back("key page " + std::to_string(page) + " should be a leaf");
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        if (!in_bounds(leaf_entry(p, i))) {
          problems.push_back("key page " + std::to_string(page) + " holds an entry out of place");
          break;
        }
      }
      // Entries out of place are handed on too, so the total still covers them.
      for (std::size_t i = 0; i < count; ++i) each(leaf_entry(p, i));
      leaves.push_back({page, prev_of(p), next_of(p)});
    }
  } else if (p[4] != kInner || count == 0 || count > inner_capacity_) {
    problems.push_back("key page " + std::to_string(page) + " should be an inner page");
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      // Separators must rise strictly. Otherwise the ranges for the children would mean nothing,
      // so the walk does not go below this page.
      if (!in_bounds(separator(p, i)) ||
          (i > 0 && std::memcmp(separator(p, i - 1), separator(p, i), entry_size_) >= 0)) {
        problems.push_back("key page " + std::to_string(page) + " has separators out of order");
        cache_.unpin(page);
        return;
      }
    }
    for (std::size_t i = 0; i <= count; ++i) {
      // With 2 separators, child 0 gets low to s0, child 1 s0 to s1 and child 2 s1 to high. These
      // bounds point into this page, which therefore stays pinned until its children are done.
      verify_node(child_of(p, i), level - 1, i == 0 ? low : separator(p, i - 1),
                  i == count ? high : separator(p, i), leaves, problems, each, visited);
    }
  }
  cache_.unpin(page);
}

void KeyTree::verify(std::vector<std::string>& problems,
                     const std::function<void(const std::uint8_t*)>& each) {
  std::vector<LeafLinks> leaves;
  std::vector<std::uint8_t> visited(cache_.page_count(), 0);
  std::vector<std::uint8_t> last(entry_size_);
  std::size_t count = 0;
  bool in_order = true;
  auto take = [&](const std::uint8_t* entry) {
    // An equal neighbour counts as out of order as well, also across two leaves. The first entry
    // has nothing to be compared with.
    if (count > 0 && std::memcmp(last.data(), entry, entry_size_) >= 0) in_order = false;
    std::memcpy(last.data(), entry, entry_size_);
    ++count;
    each(entry);
  };
  verify_node(root_, height_, nullptr, nullptr, leaves, problems, take, visited);
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    // For leaves 4, 9 and 6 in tree order, page 9 must name 4 and 6; the outer ends must hold 0.
    std::uint32_t prev = i == 0 ? 0 : leaves[i - 1].page;
    std::uint32_t next = i + 1 == leaves.size() ? 0 : leaves[i + 1].page;
    if (leaves[i].prev != prev || leaves[i].next != next) {
      problems.push_back("key leaf pages are not linked in order");
      break;
    }
  }
  if (!in_order) problems.push_back("key entries are out of order");
  if (count != entry_count_)
    problems.push_back("key file header counts " + std::to_string(entry_count_) +
                       " entries, the pages hold " + std::to_string(count));
}

}  // namespace kithly::store
