#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

namespace kithly::book {

// A person stored in a category that CATEGORY does not hold.
struct PersonOffFile {
  std::uint32_t record = 0;
  std::string full_name;  // code page 437, as stored
  std::string category;
};

struct PeopleCategoriesFound {
  std::size_t off_file = 0;          // people in a category not on file
  std::vector<PersonOffFile> named;  // the first of them
};

// Reads CATEGORY and NAMES in `directory` as the last save committed left them, beside the
// program or not, and names the people whose category is not on file, compared as the
// category key compares (letter case aside), up to `most_named` of them. A blank category
// is no category and is not named. The records themselves are checked by the store's check.
store::Status check_people_categories(platform::FileSystem& files, const std::string& directory,
                                      std::size_t most_named, PeopleCategoriesFound& found);

}  // namespace kithly::book
