#pragma once

// The nine reports. Each prints NAMES on the printer in 56-line pages, shows nothing on
// the screen, stops on F4 with the page in progress finished, and returns with the NAMES
// record that was current when it started read back into the buffer.
namespace kithly::reports {

void ADD_RPT();       // All Addresses, by last name
void ADD_CAT_RPT();   // Addresses of CUR_CATEGORY
void PRN_NAM_ADD();   // Addresses & Phones of CUR_CATEGORY
void PHONE_RPT();     // All Phone Numbers, by last name
void PHONE_CAT();     // Phone Numbers of CUR_CATEGORY
void ALL_BDAY_RPT();  // Birthdays, with a banner per month
void CAT_BDAY_RPT();  // Birthdays for CUR_CATEGORY, with a banner per month
void BDAY_MO_RPT();   // Birthdays of the month in PICKED_MONTH
void CO_RPT();        // COMPANIES: one block per company with its contact's memo

}  // namespace kithly::reports
