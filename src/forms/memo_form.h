#pragma once

// The memo of the person in the NAMES buffer, 20 lines of 76 characters. It writes the
// person itself: adds, puts or deletes by ACTION, then returns with ACTION 0; F4 or Esc
// leaves without writing.
namespace kithly::forms {

void MEMO();

}  // namespace kithly::forms
