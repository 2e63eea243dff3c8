#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "book/program_files.h"
#include "exchange/card_folder.h"

// Two-way sync of the book with a vCard folder (card_folder.h): each person added, changed or
// deleted on one side since the last sync (sync_state.h) is added, changed or deleted on the
// other; a person changed on both is merged (sync_merge.h); a person deleted on one side and
// changed on the other is kept, with the change. At the first sync people are met by UID,
// then by name and e-mail. The book is written first, then the folder, then the state, so
// that a sync stopped anywhere is finished by the next without a person lost, doubled or
// brought back.
namespace kithly::exchange {

struct SyncSettings {
  std::string folder_name;                      // the folder as the state records it
  bool dry_run = false;                         // nothing is written: what would be done is said
  bool force = false;                           // more than half of a side may be deleted
  std::function<void(const std::string&)> say;  // a line per person or file worth telling
};

struct SideChanges {
  std::size_t added = 0, changed = 0, deleted = 0;
};

struct SyncOutcome {
  SideChanges folder, book;
  std::size_t conflicts = 0;   // people changed on both sides in the same part
  std::size_t left_alone = 0;  // card files that cannot be read, people whose UID another has
  // The deletion guard: the side of which more than half would be deleted; nothing written.
  std::string refused;
  // A file could not be read or written, or KITHLY has the folder open ("NAMES.DAT: ...");
  // what was written before stays, and the next sync finishes it.
  std::string failure;
  bool held_by_program = false;
};

// `files` are bound to the program's record buffers; they are opened (or made) here.
SyncOutcome sync_with_folder(book::ProgramFiles& files, CardFolder& folder,
                             const SyncSettings& settings);

// "folder: 1 added, 0 changed, 0 deleted; book: ...; 0 in conflict".
std::string sync_summary(const SyncOutcome& outcome);

}  // namespace kithly::exchange
