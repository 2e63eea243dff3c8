/*
 * Runs a dialog's print step and turns the ACTION left behind into the answer whether the dialog
 * ends.
 */
#include "forms/print_again.h"

#include "book/action.h"
#include "book/globals.h"
#include "screen/screen.h"

namespace kithly::forms {

using book::ACTION;

bool print_again(const std::function<void()>& print) {
  if (ACTION == book::kDelete) {
    ACTION = book::kDone;
    return true;
  }
  // Set before printing, so a kDone seen afterwards can only come from `print`.
  ACTION = book::kChange;
  print();
  if (ACTION != book::kDone) {
    screen::select(2);
    return false;
  }
  ACTION = book::kDone;
  return true;
}

}  // namespace kithly::forms
