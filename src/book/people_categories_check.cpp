#include "book/people_categories_check.h"

#include <set>
#include <vector>

#include "book/records.h"
#include "store/committed_read.h"
#include "store/key_layout.h"

namespace kithly::book {
namespace {

using KeyValue = std::vector<std::uint8_t>;

// The category's value in the category key; empty for a blank category, which has none.
KeyValue category_key_value(const store::KeyLayout& key, const base::Text<15>& category) {
  CategoryRecord record;
  record.CATEGORY = category;
  KeyValue value(key.value_size());
  if (!key.make_value(record_bytes(record).data(), value.data())) return {};
  return value;
}

}  // namespace

store::Status check_people_categories(platform::FileSystem& files, const std::string& directory,
                                      std::size_t most_named, PeopleCategoriesFound& found) {
  found = {};
  const store::FileDef& categories = category_def();
  const store::KeyLayout key(categories, categories.keys[CAT_BY_CATEGORY - 1]);
  std::set<KeyValue> on_file;
  CategoryRecord category;
  store::CommittedFindings read;
  store::Status status = store::read_committed(
      files, directory, categories, 0, record_bytes(category), {},
      [&](std::uint32_t) { on_file.insert(category_key_value(key, category.CATEGORY)); }, read);
  if (!status.ok()) return status;
  NamesBuffer person;
  read = {};
  return store::read_committed(
      files, directory, names_def(), NAM_BY_LNAME, record_bytes<NamesRecord>(person),
      memo_chars(person.MEMO),
      [&](std::uint32_t n) {
        const KeyValue value = category_key_value(key, person.CATEGORY);
        if (value.empty() || on_file.contains(value)) return;
        ++found.off_file;
        if (found.named.size() < most_named)
          found.named.push_back({n, person.FULL_NAME.clip(), person.CATEGORY.clip()});
      },
      read);
}

}  // namespace kithly::book
