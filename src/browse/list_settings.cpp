#include "browse/list_settings.h"

#include "book/globals.h"
#include "book/program_files.h"
#include "browse/list_hooks.h"

namespace kithly::browse {

ListSettings people_list(int key) {
  ListSettings s;
  s.file = &book::NAMES();
  s.record = book::record_bytes<book::NamesRecord>(book::NAM);
  s.key = key;
  s.form = list_hooks().names_form;
  return s;
}

}  // namespace kithly::browse
