#pragma once

#include <string>

// kithly-tool's sync of a book with a vCard folder, on the real disk.
namespace kithly::bench {

struct SyncTiming {
  double first_s = 0;      // every person written to an empty folder
  double unchanged_s = 0;  // nothing changed on either side
  double changed_s = 0;    // 100 people changed: half in the book, half in the folder
};

// A book of `people` imported from the cards of the vCard import in `directory` (which must
// exist and hold no book), synced with a folder beside it three times.
SyncTiming time_folder_sync(int people, const std::string& directory);

}  // namespace kithly::bench
