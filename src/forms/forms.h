#pragma once

// The forms, by their names, for the main menu, the lists and the report menu that open them.
// Each runs as its caller's procedure and talks through the program's globals: ACTION says
// what the caller asks for (kAdd, kChange, kDelete) and comes back kDone when the form did its
// job, else as it was; the record buffers hold the record it works on.
namespace kithly::forms {

// The form through which a person is added (kAdd), changed (kChange) or deleted (kDelete):
// the NAMES buffer holds the person (cleared for an add, the current record otherwise). It
// computes the derived fields as their fields are completed, accepts only a category on
// file (the pick list opens for any other), shows the age, and opens the memo on F5.
// Returns with ACTION kDone once the person is stored or deleted, else with ACTION as it was.
void NAMES_FRM();

// The memo of the person in the NAMES buffer, 20 lines of 76 characters. It writes the
// person itself: adds, puts or deletes by ACTION, then returns with ACTION kDone; F4 or Esc
// leaves without writing, with the memo as it was. A new person is added only with a
// category on file, as the names form would: the pick list opens for any other.
void MEMO();

// One record of CATEGORY added, changed or deleted, in a small window by the cursor. The
// name is required and kept in capitals. Returns with ACTION kDone after its write, else
// with ACTION as it was.
void CATEGORY_FRM();

// Printing by category: shows the category chosen for printing, lets the user pick one from
// the category pick list and opens the Print What? menu for it, again and again until the
// user leaves the pick list with Esc or F4. CUR_CATEGORY keeps the category picked.
void CATEGORY2FRM();

// Picks a month from a menu and prints its birthdays, as often as the user likes, until
// None, Esc or F4. PICKED_MONTH holds the month chosen ("0" to "12").
void MONTH_FRM();

// The date dialog: shows today's date; Enter accepts it, a typed date becomes the
// program's today for the rest of the run. The computer's clock is never changed.
void SET_FRM();

// The settings form over the dimmed main menu: the owner's name and address, the sound
// switch and whether the program opens with the phone list. It always rewrites the
// settings record, which must be in the SETUP buffer and current.
void SETUP_FRM();

}  // namespace kithly::forms
