#pragma once

// Every procedure of the lists, the forms and the reports, by its name: one place where the
// procedures that call one another sideways (lists call forms and reports, forms call the
// pick list and the reports, the report menu calls forms) and the main menu find them.
//
// Each runs as its caller's procedure and talks through the program's globals: ACTION says
// what the caller asks for (kAdd, kChange, kDelete, kPick) and comes back kDone when the
// procedure did its job, else as it was; the record buffers hold the record it works on.

// The seven lists. With ACTION kPick a list is a pick (Enter hands the highlighted record
// back in the buffer with ACTION kDone), with any other value a browse; ACTION comes back
// unchanged unless a record was picked.
namespace kithly::browse {

void NAMES_TAB();     // people by last name
void PHONE_TAB();     // people by last name, with home and work phones
void CO_TAB();        // people by company, with the work phone
void BDAY_TABLE();    // every birthday, with the age
void TWOWEEK_TAB();   // the birthdays of this month and the next, with the days to go
void CATEGORY_TAB();  // the category pick list
void NAM_CAT_TAB();   // the people of one category, picked first

}  // namespace kithly::browse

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

namespace kithly::reports {

// The nine reports. Each prints NAMES on the printer in 56-line pages, shows nothing on
// the screen, stops on F4 with the page in progress finished, and returns with the NAMES
// record that was current when it started read back into the buffer.
void ADD_RPT();       // All Addresses, by last name
void ADD_CAT_RPT();   // Addresses of CUR_CATEGORY
void PRN_NAM_ADD();   // Addresses & Phones of CUR_CATEGORY
void PHONE_RPT();     // All Phone Numbers, by last name
void PHONE_CAT();     // Phone Numbers of CUR_CATEGORY
void ALL_BDAY_RPT();  // Birthdays, with a banner per month
void CAT_BDAY_RPT();  // Birthdays for CUR_CATEGORY, with a banner per month
void BDAY_MO_RPT();   // Birthdays of the month in PICKED_MONTH
void CO_RPT();        // COMPANIES: one block per company with its contact's memo

// The two menus that choose what to print. Each item runs its procedure, after which the
// menu is offered again with the same item highlighted; Esc or F4 leaves.
//
// The report menu over the dimmed main menu: the all-records reports, printing by category
// (through the category choice) and one month's birthdays (through the month form).
void RPT_MENU();
// Print What?: the four reports of the category in CUR_CATEGORY. Leaves ACTION as it
// found it, which the category choice relies on to offer its pick list again.
void CATEGORY_MEN();

}  // namespace kithly::reports
