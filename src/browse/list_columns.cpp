/*
 * Puts a notice in place of a blank name or phone and otherwise passes the stored value on.
 */
#include "browse/list_columns.h"

#include "book/globals.h"
#include "screen/screen.h"

namespace kithly::browse {

std::string full_name_centred() {
  if (book::NAM.FULL_NAME.blank()) return std::string(kNoneAvailable);
  return screen::centre(book::NAM.FULL_NAME.view(), 34);
}

std::string or_not_available(std::string_view text, int width) {
  // Empty text also gives npos, so it counts as blank.
  if (text.find_first_not_of(' ') == std::string_view::npos) return screen::centre("N/A", width);
  return std::string(text);
}

}  // namespace kithly::browse
