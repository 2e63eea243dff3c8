/*
 * Keeps fixed-size entries sorted in tree pages whose leaves are also chained both ways. An insert
 * walks down once, noting in path_ each inner page and the child it took there, then goes back up
 * that path for as long as pages overflow. A separator starts as a copy of the first entry of a
 * new right-hand leaf, so an entry equal to it belongs to the right. The scratch buffer carries it
 * from one level to the next.
 */
#include <cstring>
#include <utility>
#include <vector>

#include "store/key_tree_page.h"

// Adding and removing entries: a full page splits in two and passes a separator up; pages
// are never merged.
namespace kithly::store {

Status KeyTree::insert(const std::uint8_t* entry) {
  path_.clear();
  std::uint32_t leaf = 0;
  Status status = find_leaf(entry, leaf, &path_);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  std::size_t count = count_of(p);
  std::size_t i = lower_bound(p, entry);
  // lower_bound stops at the first position not below the entry, so a duplicate can only sit at i.
  // Adding it again succeeds and changes nothing, not even version_.
  if (i < count && std::memcmp(leaf_entry(p, i), entry, entry_size_) == 0) {
    cache_.unpin(leaf);
    return {};
  }
  ++version_;
  changed_ = true;
  ++entry_count_;
  if (count < leaf_capacity_) {
    std::memmove(leaf_entry(p, i + 1), leaf_entry(p, i), (count - i) * entry_size_);
    std::memcpy(leaf_entry(p, i), entry, entry_size_);
    set_count(p, count + 1);
    cache_.mark_dirty(leaf);
    cache_.unpin(leaf);
    return {};
  }
  // Split the full leaf; an entry added at the very end starts a new page of its own, so
  // that entries arriving in order leave full pages behind.
  std::uint32_t right = 0;
  std::uint8_t* r = nullptr;
  status = cache_.allocate(right, r);
  if (!status.ok()) {
    cache_.unpin(leaf);
    return status;
  }
  r[4] = kLeaf;
  if (i == count && next_of(p) == 0) {
    std::memcpy(leaf_entry(r, 0), entry, entry_size_);
    set_count(r, 1);
  } else {
    // With count 5, mid is 2: the left page keeps 2 entries and the right one gets 3. An entry for
    // i = 4 then goes right, at 4 - 2 = 2. With i equal to mid it goes right at 0 and so becomes
    // the separator.
    std::size_t mid = count / 2;
    std::memcpy(leaf_entry(r, 0), leaf_entry(p, mid), (count - mid) * entry_size_);
    set_count(r, count - mid);
    set_count(p, mid);
    std::uint8_t* target = i < mid ? p : r;
    std::size_t at = i < mid ? i : i - mid;
    std::size_t n = count_of(target);
    std::memmove(leaf_entry(target, at + 1), leaf_entry(target, at), (n - at) * entry_size_);
    std::memcpy(leaf_entry(target, at), entry, entry_size_);
    set_count(target, n + 1);
  }
  // Read before p + 12 is overwritten below: the new page takes over this link, and the old
  // neighbour's back link must be turned to the new page.
  std::uint32_t next = next_of(p);
  base::put_u32(r + 8, leaf);
  base::put_u32(r + 12, next);
  base::put_u32(p + 12, right);
  std::uint8_t* separator_copy = scratch_.data() + scratch_.size() - entry_size_;
  // Copied out while the page is still pinned, because the separator is used after both pages are
  // released.
  std::memcpy(separator_copy, leaf_entry(r, 0), entry_size_);
  cache_.mark_dirty(leaf);
  cache_.unpin(leaf);
  cache_.unpin(right);
  if (next != 0) {
    std::uint8_t* n = nullptr;
    status = fetch_leaf(cache_, next, leaf_capacity_, n);
    if (!status.ok()) return status;
    base::put_u32(n + 8, right);
    cache_.mark_dirty(next);
    cache_.unpin(next);
  }
  return insert_into_parent(path_, separator_copy, right);
}

Status KeyTree::insert_into_parent(std::vector<std::pair<std::uint32_t, std::size_t>>& path,
                                   const std::uint8_t* separator_in, std::uint32_t right) {
  const std::size_t e = entry_size_;
  const std::size_t cap = inner_capacity_;
  // Scratch: separators (cap + 1), children (cap + 2), the promoted separator, and the
  // incoming separator at the very end.
  std::uint8_t* seps = scratch_.data();
  std::uint8_t* children = seps + (cap + 1) * e;
  std::uint8_t* promoted = children + (cap + 2) * 4;
  std::uint8_t* incoming = scratch_.data() + scratch_.size() - e;
  if (separator_in != incoming) std::memcpy(incoming, separator_in, e);
  while (true) {
    // The path runs out when the root itself has split. The old root becomes child 0 of a new root
    // and its new sibling child 1, which is the one way the tree grows higher.
    if (path.empty()) {
      std::uint32_t page = 0;
      std::uint8_t* p = nullptr;
      Status status = cache_.allocate(page, p);
      if (!status.ok()) return status;
      p[4] = kInner;
      set_count(p, 1);
      set_child(p, 0, root_);
      set_child(p, 1, right);
      std::memcpy(separator(p, 0), incoming, e);
      cache_.unpin(page);
      root_ = page;
      ++height_;
      return {};
    }
    auto [page, ci] = path.back();
    path.pop_back();
    std::uint8_t* p = nullptr;
    Status status = cache_.fetch(page, p);
    if (!status.ok()) return status;
    std::size_t count = count_of(p);
    if (count < cap) {
      // The new child goes directly right of child ci, with its separator between them. With count
      // 3 and ci 1, separators 1 and 2 move up one place, and so do children 2 and 3.
      std::memmove(separator(p, ci + 1), separator(p, ci), (count - ci) * e);
      std::memcpy(separator(p, ci), incoming, e);
      std::memmove(p + kNodeHead + 4 * (ci + 2), p + kNodeHead + 4 * (ci + 1), (count - ci) * 4);
      set_child(p, ci + 1, right);
      set_count(p, count + 1);
      cache_.mark_dirty(page);
      cache_.unpin(page);
      return {};
    }
    // Split: gather count + 1 separators and count + 2 children, keep the lower half,
    // move the upper half to a new page and pass the middle separator up.
    std::memcpy(seps, separator(p, 0), ci * e);
    std::memcpy(seps + ci * e, incoming, e);
    std::memcpy(seps + (ci + 1) * e, separator(p, ci), (count - ci) * e);
    std::memcpy(children, p + kNodeHead, (ci + 1) * 4);
    base::put_u32(children + (ci + 1) * 4, right);
    std::memcpy(children + (ci + 2) * 4, p + kNodeHead + 4 * (ci + 1), (count - ci) * 4);
    // The middle separator stays in neither half. With count 4, total is 5 and m is 2: the old
    // page keeps 2 separators and 3 children, separator 2 goes up, and the sibling gets 2
    // separators and 3 children.
    std::size_t total = count + 1;
    std::size_t m = total / 2;
    std::uint32_t sibling = 0;
    std::uint8_t* q = nullptr;
    status = cache_.allocate(sibling, q);
    if (!status.ok()) {
      cache_.unpin(page);
      return status;
    }
    q[4] = kInner;
    std::memcpy(separator(p, 0), seps, m * e);
    std::memcpy(p + kNodeHead, children, (m + 1) * 4);
    set_count(p, m);
    std::memcpy(separator(q, 0), seps + (m + 1) * e, (total - m - 1) * e);
    std::memcpy(q + kNodeHead, children + (m + 1) * 4, (total - m) * 4);
    set_count(q, total - m - 1);
    std::memcpy(promoted, seps + m * e, e);
    std::memcpy(incoming, promoted, e);
    cache_.mark_dirty(page);
    cache_.unpin(page);
    cache_.unpin(sibling);
    right = sibling;
  }
}

Status KeyTree::erase(const std::uint8_t* entry) {
  std::uint32_t leaf = 0;
  Status status = find_leaf(entry, leaf, nullptr);
  if (!status.ok()) return status;
  std::uint8_t* p = nullptr;
  status = fetch_leaf(cache_, leaf, leaf_capacity_, p);
  if (!status.ok()) return status;
  std::size_t count = count_of(p);
  std::size_t i = lower_bound(p, entry);
  // The leaf found is the only one that may hold the entry, so a miss here means that the keys and
  // the records disagree.
  if (i >= count || std::memcmp(leaf_entry(p, i), entry, entry_size_) != 0) {
    cache_.unpin(leaf);
    return stale("key entry of a record is missing");
  }
  // Separators above stay as they are, since they only have to divide the ranges. A leaf may
  // become empty and keeps its place in the chain.
  std::memmove(leaf_entry(p, i), leaf_entry(p, i + 1), (count - i - 1) * entry_size_);
  set_count(p, count - 1);
  cache_.mark_dirty(leaf);
  cache_.unpin(leaf);
  ++version_;
  changed_ = true;
  --entry_count_;
  return {};
}

}  // namespace kithly::store
