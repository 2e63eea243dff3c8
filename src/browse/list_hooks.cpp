#include "browse/list_hooks.h"

namespace kithly::browse {

ListHooks& list_hooks() {
  static ListHooks hooks;
  return hooks;
}

}  // namespace kithly::browse
