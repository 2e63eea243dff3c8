#pragma once

// The form through which a person is added (ACTION 1), changed (2) or deleted (3): the NAMES
// buffer holds the person (cleared for an add, the current record otherwise). It computes
// the derived fields as their fields are completed, accepts only a category on file (the
// pick list opens for any other), shows the age, and opens the memo on F5. Returns with
// ACTION 0 once the person is stored or deleted, else with ACTION as it was.
namespace kithly::forms {

void NAMES_FRM();

}  // namespace kithly::forms
