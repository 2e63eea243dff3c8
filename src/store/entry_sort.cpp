#include "store/entry_sort.h"

#include <algorithm>
#include <cstring>

namespace kithly::store {

void sort_entries(std::vector<std::uint8_t>& entries, std::size_t entry_size) {
  std::size_t count = entries.size() / entry_size;
  if (count < 2) return;
  // Sort small handles (the first 8 bytes as a number, and where the entry is) and move
  // the entries once at the end; most comparisons end in the first 8 bytes.
  struct Handle {
    std::uint64_t prefix;
    std::uint32_t index;
  };
  std::vector<Handle> handles(count);
  std::size_t prefix_size = std::min<std::size_t>(8, entry_size);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = entries.data() + i * entry_size;
    std::uint64_t prefix = 0;
    for (std::size_t b = 0; b < 8; ++b) prefix = (prefix << 8) | (b < prefix_size ? e[b] : 0);
    handles[i] = {prefix, static_cast<std::uint32_t>(i)};
  }
  const std::uint8_t* base = entries.data();
  std::sort(handles.begin(), handles.end(), [&](const Handle& a, const Handle& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return std::memcmp(base + a.index * entry_size + prefix_size,
                       base + b.index * entry_size + prefix_size, entry_size - prefix_size) < 0;
  });
  std::vector<std::uint8_t> sorted(entries.size());
  for (std::size_t i = 0; i < count; ++i)
    std::memcpy(sorted.data() + i * entry_size, base + handles[i].index * entry_size, entry_size);
  entries.swap(sorted);
}

}  // namespace kithly::store
