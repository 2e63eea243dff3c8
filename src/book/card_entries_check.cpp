#include "book/card_entries_check.h"

#include <cstdint>

#include "book/card_parts.h"
#include "book/records.h"
#include "store/committed_read.h"

namespace kithly::book {

store::Status check_card_entries(platform::FileSystem& files, const std::string& directory,
                                 std::size_t most_named, CardEntriesFound& found) {
  found = {};
  CardRecord record;
  std::int32_t person = 0;  // no person has record number 0: none yet
  PartsReader parts;
  bool follows = true;
  auto name = [&](const std::string& problem) {
    ++found.broken;
    if (found.problems.size() < most_named) found.problems.push_back(problem);
  };
  auto end_of_entry = [&] {
    if (person == 0) return;
    ++found.entries;
    if (!follows || !parts.whole())
      name("person " + std::to_string(person) + ": " + parts.problem());
  };
  store::CommittedFindings read;
  store::Status status = store::read_committed(
      files, directory, cards_def(), CRD_BY_PERSON, record_bytes(record), {},
      [&](std::uint32_t n) {
        if (record.PERSON.get() != person) {
          end_of_entry();
          person = record.PERSON.get();
          parts = {};
          follows = true;
        }
        if (person <= 0) {
          name("record " + std::to_string(n) + " belongs to no person");
          person = 0;
        } else if (follows) {
          // What follows a part out of place says nothing more.
          follows = parts.take(record);
        }
      },
      read);
  end_of_entry();
  return status;
}

}  // namespace kithly::book
