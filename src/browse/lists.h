#pragma once

// The seven lists, by their names, for the main menu, the forms and the other lists that open
// them. Each runs as its caller's procedure and talks through the program's globals. With
// ACTION kPick a list is a pick (Enter hands the highlighted record back in the buffer with
// ACTION kDone), with any other value a browse; ACTION comes back unchanged unless a record
// was picked.
namespace kithly::browse {

void NAMES_TAB();     // people by last name
void PHONE_TAB();     // people by last name, with home and work phones
void CO_TAB();        // people by company, with the work phone
void BDAY_TABLE();    // every birthday, with the age
void TWOWEEK_TAB();   // the birthdays of this month and the next, with the days to go
void CATEGORY_TAB();  // the category pick list
void NAM_CAT_TAB();   // the people of one category, picked first

}  // namespace kithly::browse
