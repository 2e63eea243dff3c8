#include "forms/print_again.h"

#include "app/action.h"
#include "app/globals.h"
#include "app/screen/screen.h"

namespace kithly::forms {

using app::ACTION;

bool print_again(const std::function<void()>& print) {
  if (ACTION == app::kDelete) {
    ACTION = app::kDone;
    return true;
  }
  ACTION = app::kChange;
  print();
  if (ACTION != app::kDone) {
    screen::select(2);
    return false;
  }
  ACTION = app::kDone;
  return true;
}

}  // namespace kithly::forms
