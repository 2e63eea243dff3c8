#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/spill_file.h"

namespace kithly::store {

// The key entries a rebuild or a check sorts in memory, all keys together, before it uses
// a work file.
inline constexpr std::size_t kSortBytes = 8u << 20;

// Key entries of one size, taken in any order and given back sorted bytewise. Past
// `budget` bytes they go out to the work file as sorted runs, which are merged on the way
// back, so that any number of entries is sorted in bounded memory.
class EntrySorter {
 public:
  EntrySorter(std::size_t entry_size, std::size_t budget, SpillFile& spill);

  Status add(const std::uint8_t* entry);
  // After the last add, before the first next.
  Status finish();
  // The next entry in order, or null after the last; it stays valid until the next call.
  Status next(const std::uint8_t*& entry);

 private:
  struct Run {
    std::uint64_t at = 0;    // where its unread bytes start in the work file
    std::uint64_t left = 0;  // its bytes not yet read
    std::vector<std::uint8_t> window;
    std::size_t pos = 0;
    std::size_t filled = 0;
  };
  Status spill();
  Status start_merge();
  Status refill(Run& run);
  bool before(std::size_t a, std::size_t b) const;
  void replay(std::size_t run);

  std::size_t entry_size_;
  std::size_t budget_;
  SpillFile& spill_;
  std::vector<std::uint8_t> buffer_;
  std::size_t read_at_ = 0;
  std::vector<Run> runs_;
  // The merge's tree of losers over the runs: node n's children are 2n and 2n + 1, run r's
  // leaf is r + the number of runs, and node 0 holds the run whose entry is lowest.
  std::vector<std::size_t> losers_;
  bool merging_ = false;
  bool top_out_ = false;  // the top run's entry was given out and is still in use
};

}  // namespace kithly::store
