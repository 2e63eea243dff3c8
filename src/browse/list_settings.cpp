#include "browse/list_settings.h"

#include "book/globals.h"
#include "book/program_files.h"
#include "forms/forms.h"

namespace kithly::browse {

ListSettings people_list(int key) {
  ListSettings s;
  s.file = &book::NAMES();
  s.record = book::record_bytes<book::NamesRecord>(book::NAM);
  s.key = key;
  s.form = forms::NAMES_FRM;
  return s;
}

}  // namespace kithly::browse
