#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/records.h"
#include "exchange/stored_card.h"

// One person as two sides have them, made one: the book's record and the one the folder's
// card gives (vcard_import.h), judged part by part (FieldGroup) against what each side was
// at their last sync. A part changed on one side only is taken from it; a part changed on
// both to different values keeps the book's and puts the folder's in the memo, on a line of
// its own beginning "Conflict:". Nothing either side holds is lost.
namespace kithly::exchange {

// Each side as it was at the last sync (sync_state.h).
struct MergeBase {
  GroupSums book{}, folder{};
  std::vector<std::uint32_t> book_memo, folder_memo;  // memo_line_sums()
};

struct MergedPerson {
  book::NamesBuffer person;
  std::vector<FieldGroup> from_folder;  // parts taken from the folder's card
  std::vector<FieldGroup> conflicts;    // parts changed on both sides to different values
  // The "Conflict:" lines, and the lines the folder added to the memo, that the memo had no
  // room for: they are kept only in the card store, with the folder's card.
  std::size_t memo_lines_left_out = 0;
};

// Without a base (the first sync of a person on both sides), a part the book leaves blank is
// taken from the folder, one the folder leaves blank is kept, and any other difference is a
// conflict; the memo is the book's with the folder's other lines after it. The derived
// fields are worked out again for what was taken.
MergedPerson merge_person(const book::NamesBuffer& in_book, const book::NamesBuffer& in_folder,
                          const MergeBase* base);

// "phones", "birthday": a part as the sync's messages name it.
const char* group_name(FieldGroup group);
// The "Conflict: ..." line of `group` as `person` has it, in code page 437, at most a memo
// line long.
std::string conflict_line(const book::NamesBuffer& person, FieldGroup group);

}  // namespace kithly::exchange
