#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "store/key_tree.h"
#include "store/keyed_file.h"

// The layout of a key page, shared by the sources of the key tree. A page starts with its
// checksum, its kind at 4 and its count at 6. A leaf holds its neighbours at 8 and 12 and
// its sorted entries from 16; an inner page holds its child page numbers from 16 and its
// separators after room for one child more than it can hold separators.
namespace kithly::store {

inline constexpr std::uint8_t kLeaf = 1;
inline constexpr std::uint8_t kInner = 2;
inline constexpr std::size_t kNodeHead = 16;

inline std::uint16_t count_of(const std::uint8_t* p) {
  return base::get_u16(p + 6);
}
inline void set_count(std::uint8_t* p, std::size_t n) {
  base::put_u16(p + 6, static_cast<std::uint16_t>(n));
}
inline std::uint32_t prev_of(const std::uint8_t* p) {
  return base::get_u32(p + 8);
}
inline std::uint32_t next_of(const std::uint8_t* p) {
  return base::get_u32(p + 12);
}
inline std::uint32_t child_of(const std::uint8_t* p, std::size_t i) {
  return base::get_u32(p + kNodeHead + 4 * i);
}
inline void set_child(std::uint8_t* p, std::size_t i, std::uint32_t c) {
  base::put_u32(p + kNodeHead + 4 * i, c);
}

inline std::size_t leaf_capacity(std::size_t entry_size) {
  return (kPageSize - kNodeHead) / entry_size;
}
inline std::size_t inner_capacity(std::size_t entry_size) {
  return (kPageSize - kNodeHead - 4) / (entry_size + 4);
}

inline Status stale(const std::string& why) {
  return Status::error(error::kRebuildKeys, why);
}

// Fetches a leaf and checks that it is one.
inline Status fetch_leaf(PageCache& cache, std::uint32_t page, std::size_t capacity,
                         std::uint8_t*& p) {
  Status status = cache.fetch(page, p);
  if (!status.ok()) return status;
  if (p[4] != kLeaf || count_of(p) > capacity) {
    cache.unpin(page);
    return stale("key page " + std::to_string(page) + " is not a leaf");
  }
  return {};
}

inline std::uint8_t* KeyTree::leaf_entry(std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + i * entry_size_;
}
inline const std::uint8_t* KeyTree::leaf_entry(const std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + i * entry_size_;
}
inline std::uint8_t* KeyTree::separator(std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + 4 * (inner_capacity_ + 1) + i * entry_size_;
}
inline const std::uint8_t* KeyTree::separator(const std::uint8_t* page, std::size_t i) const {
  return page + kNodeHead + 4 * (inner_capacity_ + 1) + i * entry_size_;
}

}  // namespace kithly::store
