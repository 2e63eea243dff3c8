#pragma once

// The reports and the menus that choose them, by their names, for the main menu, the lists
// and the forms that print. Each runs as its caller's procedure and talks through the
// program's globals: CUR_CATEGORY and PICKED_MONTH say which category or month to print.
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
