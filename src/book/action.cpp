#include "book/action.h"

namespace kithly::book {

int write_as_action(store::KeyedFile& file) {
  switch (ACTION) {
    case kAdd:
      file.add();
      break;
    case kChange:
      file.put();
      break;
    case kDelete:
      file.remove();
      break;
    default:
      break;
  }
  return file.error_code();
}

}  // namespace kithly::book
