#include "browse/list_settings.h"

#include "browse/list_hooks.h"
#include "data/buffers.h"
#include "data/program_files.h"

namespace kithly::browse {

ListSettings people_list(int key) {
  ListSettings s;
  s.file = &data::NAMES();
  s.record = data::record_bytes<data::NamesRecord>(data::NAM);
  s.key = key;
  s.form = list_hooks().names_form;
  return s;
}

}  // namespace kithly::browse
