#include "forms/person_category.h"

#include "book/action.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "browse/lists.h"

namespace kithly::forms {

bool accept_person_category() {
  using book::NAM;
  book::CATEGORY().get(0);  // the pick list then opens at the nearest category
  // The lookup takes its key from the CAT buffer, so the typed category must be copied there
  // first.
  book::CAT.CATEGORY = NAM.CATEGORY;
  book::CATEGORY().get_by_key(book::CAT_BY_CATEGORY);
  if (book::CATEGORY().error_code() != 0) {
    if (book::call_keeping_action(browse::CATEGORY_TAB, book::kPick) != book::kDone) return false;
    NAM.CATEGORY = book::CAT.CATEGORY;
  }
  book::mark_category_accepted(NAM);
  return true;
}

}  // namespace kithly::forms
