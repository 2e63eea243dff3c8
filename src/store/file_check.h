#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/file_def.h"

// A read-only check of one keyed file and its key and memo files: every slot's checksum,
// the free lists, every live record against every key (the blank-key rule included), key
// order and page structure, and the memo links both ways. Nothing is written, and the data
// file is only share-locked, so a file the program has open cannot be checked.
namespace kithly::store {

struct CheckResult {
  enum class Outcome { consistent, inconsistent, cannot_open };
  Outcome outcome = Outcome::consistent;
  // One line: "NAMES.DAT: consistent, 120 records", "NAMES.DAT: inconsistent (...)",
  // "NAMES.DAT: cannot open (FILE NOT FOUND)".
  std::string summary;
  std::vector<std::string> problems;
};

CheckResult check_file(const FileDef& def, platform::FileSystem& files,
                       const std::string& directory);

}  // namespace kithly::store
