#include "exchange/people_import.h"

#include <set>

#include "book/globals.h"

namespace kithly::exchange {

namespace {

std::string failure(const store::KeyedFile& file, const std::string& what) {
  return file.name() + ": " + what + ": " + file.error_text();
}

// Adds one person and a category that is new; empty, or what failed.
std::string add_person(store::KeyedFile& names, store::KeyedFile& category,
                       const book::NamesBuffer& person, std::size_t number,
                       std::set<std::string>& known_categories, ImportOutcome& outcome) {
  const std::string which = "person " + std::to_string(number);
  book::NAM = person;
  names.add();
  if (names.error_code() != store::error::kNone) return failure(names, "adding " + which);
  ++outcome.people;
  if (person.CATEGORY.blank() || !known_categories.insert(person.CATEGORY.str()).second) return "";
  book::CAT.CATEGORY = person.CATEGORY;
  category.get_by_key(book::CAT_BY_CATEGORY);
  if (category.error_code() == store::error::kNone) return "";
  if (category.error_code() != store::error::kRecordNotFound)
    return failure(category, "looking up the category of " + which);
  book::CAT.CATEGORY = person.CATEGORY;
  category.add();
  if (category.error_code() != store::error::kNone)
    return failure(category, "adding the category of " + which);
  ++outcome.categories;
  return "";
}

}  // namespace

ImportOutcome add_people(book::ProgramFiles& files, const std::vector<book::NamesBuffer>& people) {
  ImportOutcome outcome;
  store::KeyedFile& names = files.names();
  store::KeyedFile& category = files.category();
  names.begin_batch();
  if (names.error_code() != store::error::kNone) {
    outcome.file_error = failure(names, "starting the import");
    return outcome;
  }
  category.begin_batch();
  if (category.error_code() != store::error::kNone) {
    outcome.file_error = failure(category, "starting the import");
    names.rollback_batch();
    return outcome;
  }
  std::set<std::string> known_categories;
  for (std::size_t i = 0; i < people.size() && outcome.file_error.empty(); ++i)
    outcome.file_error = add_person(names, category, people[i], i + 1, known_categories, outcome);
  if (outcome.file_error.empty()) {
    // The categories first: categories left by a failed save of the people harm nobody,
    // people whose category is missing would.
    category.commit_batch();
    if (!store::saved(category)) {
      outcome.file_error = failure(category, "saving the new categories");
      names.rollback_batch();
    } else {
      names.commit_batch();
      if (!store::saved(names))
        outcome.file_error = failure(names, "saving the people") +
                             (outcome.categories > 0 ? " (the new categories were kept)" : "");
    }
  } else {
    names.rollback_batch();
    category.rollback_batch();
  }
  if (!outcome.file_error.empty()) {
    outcome.people = 0;
    outcome.categories = 0;
  }
  return outcome;
}

}  // namespace kithly::exchange
