#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "book/card_entries_check.h"
#include "book/derived_fields.h"
#include "book/people_categories_check.h"
#include "book/records.h"
#include "commands.h"
#include "counted.h"
#include "errors_shown.h"
#include "exit_codes.h"
#include "folder_is_there.h"
#include "made_at_next_start.h"
#include "people_reading.h"
#include "platform/posix_file_system.h"
#include "store/file_check.h"
#include "store/file_errors.h"
#include "store/store_format.h"

namespace kithly::tool {

namespace {

// The people whose stored derived fields (FULL_NAME, CSZ, the birthday month and day, PAUSE)
// are not what their sources give, as an exit code.
int check_derived_fields(const std::string& directory) {
  std::vector<std::string> problems;
  std::size_t people = 0, total = 0;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t record) {
            std::vector<book::DerivedField> fields = book::disagreeing_fields(person);
            if (!fields.empty()) ++people;
            for (const book::DerivedField& field : fields)
              if (++total <= kErrorsShown)
                problems.push_back("record " + std::to_string(record) + " (" +
                                   base::cp437_to_utf8(person.FULL_NAME.clip()) +
                                   "): " + std::string(field.name) + " disagrees with " +
                                   std::string(field.sources));
          },
          exit_code))
    return exit_code;
  if (people == 0) return kDone;
  const char* names = book::names_def().name.c_str();
  std::printf("kithly-tool: %s: %s whose derived fields disagree with their sources\n", names,
              counted(people, "person", "people").c_str());
  for (const std::string& problem : problems)
    std::printf("kithly-tool: %s: %s\n", names, problem.c_str());
  if (total > kErrorsShown)
    std::printf("kithly-tool: %s: and %zu more\n", names, total - kErrorsShown);
  return kNotConsistent;
}

// The entries of the card store whose parts do not make a whole entry, as an exit code.
int check_card_entries(const std::string& directory) {
  platform::PosixFileSystem files;
  book::CardEntriesFound found;
  const char* cards = book::cards_def().name.c_str();
  store::Status status = book::check_card_entries(files, directory, kErrorsShown, found);
  if (!status.ok()) {
    std::printf("kithly-tool: %s: cannot read the entries (%s)\n", cards,
                store::error_text_of(status.code, status.detail).c_str());
    return kCannotOpen;
  }
  if (found.broken == 0) return kDone;
  std::printf("kithly-tool: %s: %s not whole\n", cards,
              counted(found.broken, "entry", "entries").c_str());
  for (const std::string& problem : found.problems)
    std::printf("kithly-tool: %s: %s\n", cards, problem.c_str());
  if (found.broken > found.problems.size())
    std::printf("kithly-tool: %s: and %zu more\n", cards, found.broken - found.problems.size());
  return kNotConsistent;
}

// The people whose category is not on file, as an exit code.
int check_people_categories(const std::string& directory) {
  platform::PosixFileSystem files;
  book::PeopleCategoriesFound found;
  const char* names = book::names_def().name.c_str();
  store::Status status = book::check_people_categories(files, directory, kErrorsShown, found);
  if (!status.ok()) {
    std::printf("kithly-tool: %s: cannot read the categories of the people (%s)\n", names,
                store::error_text_of(status.code, status.detail).c_str());
    return kCannotOpen;
  }
  if (found.off_file == 0) return kDone;
  std::printf("kithly-tool: %s: %s in a category not on file\n", names,
              counted(found.off_file, "person", "people").c_str());
  for (const book::PersonOffFile& person : found.named)
    std::printf("kithly-tool: %s: record %u (%s): category %s is not in %s\n", names, person.record,
                base::cp437_to_utf8(person.full_name).c_str(),
                base::cp437_to_utf8(person.category).c_str(), book::category_def().name.c_str());
  if (found.off_file > found.named.size())
    std::printf("kithly-tool: %s: and %zu more\n", names, found.off_file - found.named.size());
  return kNotConsistent;
}

// The files a rebuild or a create writes under another name before renaming them into place,
// left behind when it did not finish: a note, since the files in place are untouched.
void say_left_over_work_files(const store::FileDef& def, platform::FileSystem& files,
                              const std::string& directory) {
  std::vector<std::string> names = {def.name, store::memo_file_name(def.name),
                                    store::log_file_name(def.name)};
  for (std::size_t k = 1; k <= def.keys.size(); ++k)
    names.push_back(store::key_file_name(def.name, static_cast<int>(k)));
  std::string left;
  for (const std::string& name : names)
    if (files.exists(platform::join_path(directory, name + ".TMP")))
      left += (left.empty() ? "" : ", ") + name + ".TMP";
  if (!left.empty())
    std::printf(
        "kithly-tool: %s: note: %s left by a rebuild or create that did not finish; the next "
        "rebuild or start of KITHLY removes them\n",
        def.name.c_str(), left.c_str());
}

}  // namespace

int check(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  int exit_code = kDone;
  std::size_t consistent_books = 0;  // of NAMES and CATEGORY
  for (const store::FileDef* def : program_file_defs()) {
    if (made_at_next_start(*def, files, directory)) {
      say_made_at_next_start(def->name);
      continue;
    }
    store::CheckResult result = store::check_file(*def, files, directory);
    const bool in_use = result.outcome == store::CheckResult::Outcome::in_use;
    if (in_use) result = store::check_committed(*def, files, directory);
    std::printf("kithly-tool: %s\n", result.summary.c_str());
    for (const std::string& problem : result.problems)
      std::printf("kithly-tool: %s: %s\n", def->name.c_str(), problem.c_str());
    for (const std::string& note : result.notes)
      std::printf("kithly-tool: %s: note: %s\n", def->name.c_str(), note.c_str());
    if (in_use)
      std::printf("kithly-tool: %s: the key files were not checked: KITHLY has the folder open\n",
                  def->name.c_str());
    else
      say_left_over_work_files(*def, files, directory);
    if (result.outcome == store::CheckResult::Outcome::cannot_open) exit_code = kCannotOpen;
    if (result.outcome == store::CheckResult::Outcome::inconsistent && exit_code == kDone)
      exit_code = kNotConsistent;
    if (def == &book::names_def() && result.outcome == store::CheckResult::Outcome::consistent)
      exit_code = std::max(exit_code, check_derived_fields(directory));
    if (def == &book::cards_def() && result.outcome == store::CheckResult::Outcome::consistent)
      exit_code = std::max(exit_code, check_card_entries(directory));
    if ((def == &book::names_def() || def == &book::category_def()) &&
        result.outcome == store::CheckResult::Outcome::consistent)
      ++consistent_books;
  }
  if (consistent_books == 2) exit_code = std::max(exit_code, check_people_categories(directory));
  return exit_code;
}

}  // namespace kithly::tool
