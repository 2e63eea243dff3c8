#pragma once

// Printing by category: shows the category chosen for printing, lets the user pick one from
// the category pick list and opens the Print What? menu for it, again and again until the
// user leaves the pick list with Esc or F4. CUR_CATEGORY keeps the category picked.
namespace kithly::forms {

void CATEGORY2FRM();

}  // namespace kithly::forms
