#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kithly::store {

// Sorts `entries`, a run of fixed-size entries of `entry_size` bytes, bytewise.
void sort_entries(std::vector<std::uint8_t>& entries, std::size_t entry_size);

}  // namespace kithly::store
