/*
 * Finds entries by descending from the root to a leaf, then steps along the leaf links when the
 * wanted entry lies in a neighbour. Both seeks get a position from locate and pass it to
 * first_from or last_before, which copy the entry out and remember where it was. The next seek
 * starts from that remembered place if its probe is the same entry, so reading on in order needs
 * no descent. The hint counts only while its version equals the tree's. Pages are pinned by a
 * fetch and unpinned on every path out.
 */
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "store/key_tree_page.h"

// Finding entries: descending to the leaf of a probe, and reading on along the linked leaves
// from where the last seek ended.
namespace kithly::store {

namespace {

// The first eight bytes of an entry as a number that orders as the bytes do.
std::uint64_t leading_word(const std::uint8_t* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, 8);
  // On a little-endian machine the swap makes the first byte the most significant, as memcmp
  // treats it.
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// Orders two entries as memcmp does; most pairs in a page differ in their first eight bytes,
// which one comparison of two words settles.
int compare_entries(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  // Short entries exist: a key of one SHORT has 2 + 4 = 6 bytes, and loading eight would read past
  // its end.
  if (size < 8) return std::memcmp(a, b, size);
  const std::uint64_t x = leading_word(a);
  const std::uint64_t y = leading_word(b);
  if (x != y) return x < y ? -1 : 1;
  return std::memcmp(a + 8, b + 8, size - 8);
}

}  // namespace

// Index of the first entry not lower than the probe, or the count when all are lower. For entries
// 10, 20, 30, probe 20 gives 1, 25 gives 2 and 40 gives 3.
std::size_t KeyTree::lower_bound(const std::uint8_t* page, const std::uint8_t* probe) const {
  std::size_t lo = 0;
  std::size_t hi = count_of(page);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare_entries(leaf_entry(page, mid), probe, entry_size_) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Counts the separators not higher than the probe. An equal one sends the search right, because a
// separator may itself be the first entry of the child to its right. For separators 20 and 40,
// probe 19 gives child 0, 20 gives 1 and 45 gives 2.
std::size_t KeyTree::child_index(const std::uint8_t* page, const std::uint8_t* probe) const {
  std::size_t lo = 0;
  std::size_t hi = count_of(page);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare_entries(separator(page, mid), probe, entry_size_) <= 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

Status KeyTree::find_leaf(const std::uint8_t* probe, std::uint32_t& leaf,
                          std::vector<std::pair<std::uint32_t, std::size_t>>* path) {
  std::uint32_t page = root_;
  // With a height of 1 the root is the leaf and the loop does not run. The leaf itself is not
  // fetched here, so callers check its kind through fetch_leaf.
  for (std::uint32_t level = height_; level > 1; --level) {
    std::uint8_t* p = nullptr;
    Status status = cache_.fetch(page, p);
    if (!status.ok()) return status;
    if (p[4] != kInner || count_of(p) == 0 || count_of(p) > inner_capacity_) {
      cache_.unpin(page);
      return stale("key page " + std::to_string(page) + " is not an inner page");
    }
    std::size_t ci = child_index(p, probe);
    std::uint32_t child = child_of(p, ci);
    cache_.unpin(page);
    // The path runs from the root down, each step with the child index taken.
    if (path != nullptr) path->emplace_back(page, ci);
    page = child;
  }
  leaf = page;
  return {};
}

void KeyTree::remember(std::uint32_t leaf, std::size_t index) {
  hint_leaf_ = leaf;
  hint_index_ = index;
  hint_version_ = version_;
}

Status KeyTree::first_from(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found) {
  found = false;
  // A chain of leaves cannot be longer than the file has pages, so running out of steps proves a
  // loop. Empty leaves are passed over, as are positions at the end of a leaf.
  for (std::uint32_t steps = 0; steps < cache_.page_count(); ++steps) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
    if (!status.ok()) return status;
    if (index < count_of(p)) {
      std::memcpy(out, leaf_entry(p, index), entry_size_);
      cache_.unpin(leaf);
      remember(leaf, index);
      found = true;
      return {};
    }
    std::uint32_t next = next_of(p);
    cache_.unpin(leaf);
    if (next == 0) return {};
    leaf = next;
    index = 0;
  }
  return stale("key pages are linked in a loop");
}

Status KeyTree::last_before(std::uint32_t leaf, std::size_t index, std::uint8_t* out, bool& found) {
  found = false;
  for (std::uint32_t steps = 0; steps < cache_.page_count(); ++steps) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
    if (!status.ok()) return status;
    // Here the index is exclusive: the entry before it is the one returned. SIZE_MAX, set when
    // moving to the previous leaf, is cut down to that leaf's count and so means its last entry.
    if (index > count_of(p)) index = count_of(p);
    if (index > 0) {
      std::memcpy(out, leaf_entry(p, index - 1), entry_size_);
      cache_.unpin(leaf);
      remember(leaf, index - 1);
      found = true;
      return {};
    }
    std::uint32_t prev = prev_of(p);
    cache_.unpin(leaf);
    if (prev == 0) return {};
    leaf = prev;
    index = SIZE_MAX;
  }
  return stale("key pages are linked in a loop");
}

Status KeyTree::locate(const std::uint8_t* probe, std::uint32_t& leaf, std::size_t& index,
                       bool& exact) {
  // The hint is used only if its entry equals the probe in full; otherwise the search descends
  // from the root.
  if (hint_leaf_ != 0 && hint_version_ == version_) {
    std::uint8_t* p = nullptr;
    Status status = fetch_leaf(cache_, hint_leaf_, leaf_capacity_, p);
    if (!status.ok()) return status;
    bool same = hint_index_ < count_of(p) &&
                std::memcmp(leaf_entry(p, hint_index_), probe, entry_size_) == 0;
    cache_.unpin(hint_leaf_);
    if (same) {
      leaf = hint_leaf_;
      index = hint_index_;
      exact = true;
      return {};
    }
  }
  Status status = find_leaf(probe, leaf, nullptr);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  // The index can equal the count when the probe is higher than the whole leaf. first_from then
  // goes on to the next leaf, and last_before takes this leaf's last entry.
  index = lower_bound(p, probe);
  exact = index < count_of(p) && std::memcmp(leaf_entry(p, index), probe, entry_size_) == 0;
  cache_.unpin(leaf);
  return {};
}

Status KeyTree::seek_next(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found) {
  std::uint32_t leaf = 0;
  std::size_t index = 0;
  bool exact = false;
  Status status = locate(probe, leaf, index, exact);
  if (!status.ok()) return status;
  // Only an exact match has to be stepped over. In a leaf of 10, 20, 30, probe 20 gives 20, or 30
  // when strict; probe 25 gives 30 either way.
  return first_from(leaf, index + (strict && exact ? 1 : 0), out, found);
}

Status KeyTree::seek_prev(const std::uint8_t* probe, bool strict, std::uint8_t* out, bool& found) {
  std::uint32_t leaf = 0;
  std::size_t index = 0;
  bool exact = false;
  Status status = locate(probe, leaf, index, exact);
  if (!status.ok()) return status;
  // Since last_before excludes the index it is given, an exact match is included by adding one. In
  // the same leaf, probe 20 gives 20, or 10 when strict; probe 25 gives 20 either way.
  return last_before(leaf, index + (!strict && exact ? 1 : 0), out, found);
}

// Stays within one leaf and does not move the hint. An unusable hint or a page that cannot be
// fetched simply yields 0 records.
std::size_t KeyTree::records_beside_last_seek(bool ahead, std::size_t max, std::uint32_t* out) {
  if (hint_leaf_ == 0 || hint_version_ != version_) return 0;
  std::uint8_t* p = nullptr;
  if (!fetch_leaf(cache_, hint_leaf_, leaf_capacity_, p).ok()) return 0;
  const std::size_t count = count_of(p);
  std::size_t got = 0;
  for (std::size_t step = 1; got < max; ++step) {
    // From index 2 in a leaf of five, going ahead visits 3 and 4, and going back visits 1 and 0.
    // The backward test stops before the unsigned subtraction could wrap.
    if (ahead ? hint_index_ + step >= count : step > hint_index_) break;
    const std::size_t i = ahead ? hint_index_ + step : hint_index_ - step;
    out[got++] = base::get_be32(leaf_entry(p, i) + entry_size_ - 4);
  }
  cache_.unpin(hint_leaf_);
  return got;
}

}  // namespace kithly::store
