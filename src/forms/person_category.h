#pragma once

// The one check a person passes before being stored: a category on file.
namespace kithly::forms {

// True when the category in the NAMES buffer is on file (letter case aside). A blank or
// unknown one opens the category pick list, and a pick goes into the buffer; leaving the
// list without one answers false. An accepted category marks the person.
bool accept_person_category();

}  // namespace kithly::forms
