#pragma once

// The two menus that choose what to print. Each item runs its procedure, after which the
// menu is offered again with the same item highlighted; Esc or F4 leaves.
namespace kithly::reports {

// The report menu over the dimmed main menu: the all-records reports, printing by category
// (through the category choice) and one month's birthdays (through the month form).
void RPT_MENU();
// Print What?: the four reports of the category in CUR_CATEGORY. Leaves ACTION as it
// found it, which the category choice relies on to offer its pick list again.
void CATEGORY_MEN();

}  // namespace kithly::reports
