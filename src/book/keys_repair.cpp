/*
 * Rebuilds damaged keys behind a status message, and tells damaged-record errors from the others.
 */
#include "book/keys_repair.h"

#include "screen/screen.h"

namespace kithly::book {

bool rebuild_keys_now(store::KeyedFile& file) {
  screen::force_colour(screen::kBlack, screen::kLightGrey);
  screen::show(25, 1, screen::centre("REBUILDING KEY FILES FOR " + file.name(), 80));
  file.rebuild_keys();
  screen::release_colour();
  // Row 25 is cleared whether or not the rebuild worked; the caller learns the outcome from the
  // result alone.
  screen::blank(25, 1, 1, 80);
  return file.error_code() == store::error::kNone;
}

bool is_damaged_record(int error_code) {
  return error_code == store::error::kDataFileDamaged ||
         error_code == store::error::kMemoFileDamaged;
}

}  // namespace kithly::book
