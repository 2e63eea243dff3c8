#pragma once

// Picks a month from a menu and prints its birthdays, as often as the user likes, until
// None, Esc or F4. PICKED_MONTH holds the month chosen ("0" to "12").
namespace kithly::forms {

void MONTH_FRM();

}  // namespace kithly::forms
