#include "app/menu_calls.h"

namespace kithly::app {

MenuCalls& menu_calls() {
  static MenuCalls calls;
  return calls;
}

}  // namespace kithly::app
