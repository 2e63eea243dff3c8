#include "store/entry_sort.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kithly::store {
namespace {

// Entries are sorted as small handles (eight bytes of the entry as a number, and where the
// entry is), and moved once at the end.
struct Handle {
  std::uint64_t prefix;
  std::uint32_t index;
};

// Below this many handles a comparison sort costs less than a pass of counting.
constexpr std::size_t kSmallGroup = 64;

class RadixSort {
 public:
  RadixSort(const std::uint8_t* base, std::size_t entry_size)
      : base_(base), entry_size_(entry_size) {}

  void sort(std::vector<Handle>& handles) {
    scratch_.resize(handles.size());
    load_prefixes(handles.data(), handles.size(), 0);
    sort_group(handles.data(), scratch_.data(), handles.size(), 0, 56);
  }

 private:
  // The eight bytes at `depth` of each entry; bytes past its end count as zeros, alike for
  // every entry of one size.
  void load_prefixes(Handle* h, std::size_t n, std::size_t depth) const {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* e = base_ + static_cast<std::size_t>(h[i].index) * entry_size_;
      std::uint64_t prefix = 0;
      if (depth + 8 <= entry_size_) {
        std::memcpy(&prefix, e + depth, 8);
        prefix = __builtin_bswap64(prefix);
      } else {
        for (std::size_t b = depth; b < depth + 8; ++b)
          prefix = (prefix << 8) | (b < entry_size_ ? e[b] : 0);
      }
      h[i].prefix = prefix;
    }
  }

  // Handles whose entries agree before byte `depth` + (56 - shift) / 8, their prefixes
  // loaded from `depth`. Most of a key's entries share their first bytes (a category, a
  // common name), so a byte on which a group agrees costs one counting pass and no move.
  void sort_group(Handle* h, Handle* scratch, std::size_t n, std::size_t depth, int shift) {
    if (n < kSmallGroup) {
      sort_small(h, n, depth);
      return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t i = 0; i < n; ++i) ++start[((h[i].prefix >> shift) & 0xff) + 1];
    bool one_bucket = false;
    for (std::size_t b = 1; b <= 256; ++b) {
      if (start[b] == n) one_bucket = true;
      start[b] += start[b - 1];
    }
    if (!one_bucket) {
      std::array<std::size_t, 256> next;
      std::copy(start.begin(), start.end() - 1, next.begin());
      for (std::size_t i = 0; i < n; ++i) scratch[next[(h[i].prefix >> shift) & 0xff]++] = h[i];
      std::copy(scratch, scratch + n, h);
    }
    for (std::size_t b = 0; b < 256; ++b) {
      const std::size_t from = start[b];
      const std::size_t count = start[b + 1] - from;
      if (count < 2) continue;
      if (shift > 0) {
        sort_group(h + from, scratch + from, count, depth, shift - 8);
      } else if (depth + 8 < entry_size_) {
        load_prefixes(h + from, count, depth + 8);
        sort_group(h + from, scratch + from, count, depth + 8, 56);
      }
    }
  }

  void sort_small(Handle* h, std::size_t n, std::size_t depth) const {
    const std::size_t rest = depth + 8;
    std::sort(h, h + n, [&](const Handle& a, const Handle& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      if (rest >= entry_size_) return false;
      return std::memcmp(base_ + static_cast<std::size_t>(a.index) * entry_size_ + rest,
                         base_ + static_cast<std::size_t>(b.index) * entry_size_ + rest,
                         entry_size_ - rest) < 0;
    });
  }

  const std::uint8_t* base_;
  std::size_t entry_size_;
  std::vector<Handle> scratch_;
};

}  // namespace

void sort_entries(std::vector<std::uint8_t>& entries, std::size_t entry_size) {
  std::size_t count = entries.size() / entry_size;
  if (count < 2) return;
  std::vector<Handle> handles(count);
  for (std::size_t i = 0; i < count; ++i) handles[i].index = static_cast<std::uint32_t>(i);
  RadixSort(entries.data(), entry_size).sort(handles);
  const std::uint8_t* base = entries.data();
  std::vector<std::uint8_t> sorted(entries.size());
  for (std::size_t i = 0; i < count; ++i)
    std::memcpy(sorted.data() + i * entry_size, base + handles[i].index * entry_size, entry_size);
  entries.swap(sorted);
}

}  // namespace kithly::store
