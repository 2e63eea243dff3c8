#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

namespace kithly::book {

struct CardEntriesFound {
  std::size_t entries = 0;            // people with an entry
  std::size_t broken = 0;             // entries that are not whole
  std::vector<std::string> problems;  // the first of them: "person 5: part 2 is missing"
};

// Reads the entries of CARDS in `directory` as the last save committed left them, beside the
// program or not, and names those whose parts do not make a whole entry (card_parts.h), up to
// `most_named` of them. The records themselves are checked by the store's check.
store::Status check_card_entries(platform::FileSystem& files, const std::string& directory,
                                 std::size_t most_named, CardEntriesFound& found);

}  // namespace kithly::book
