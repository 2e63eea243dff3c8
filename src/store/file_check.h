#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/entry_sorter.h"
#include "store/file_def.h"

// A read-only check of one keyed file and its key and memo files: every slot's checksum,
// the free lists, every live record against every key (the blank-key rule included), key
// order and page structure, and the memo links both ways. The committed saves a crash left
// in the redo log are laid over the slots, as the next open applies them, and the keys are
// judged against that; a key file behind its data file is a note, as the next open rebuilds
// it. Nothing is written, and the data file is only share-locked: a file the program has
// open is `in_use`, and check_committed checks what can be checked beside it.
namespace kithly::store {

struct CheckResult {
  enum class Outcome { consistent, inconsistent, cannot_open, in_use };
  Outcome outcome = Outcome::consistent;
  // One line: "NAMES.DAT: consistent, 120 records", "NAMES.DAT: inconsistent (...)",
  // "NAMES.DAT: cannot open (FILE NOT FOUND)".
  std::string summary;
  std::vector<std::string> problems;
  // What the next start of the program will do with a file that is sound, such as apply
  // the saves a crash left in the redo log.
  std::vector<std::string> notes;
};

// The expected key entries are sorted in `sort_bytes` of memory, then through the work file.
CheckResult check_file(const FileDef& def, platform::FileSystem& files,
                       const std::string& directory, std::size_t sort_bytes = kSortBytes);

// The check of the records and memos alone, as the last save committed left them, taking no
// lock (committed_read.h): every slot's checksum and the memo links both ways. The key files
// are not current while the program has the file open, and are not read.
CheckResult check_committed(const FileDef& def, platform::FileSystem& files,
                            const std::string& directory);

}  // namespace kithly::store
