#pragma once

#include <cstdint>

#include "base/field_types.h"
#include "book/records.h"

// The program's global variables, shared by every procedure for the whole run: blank or 0
// when the program starts, and put back so by reset_globals.
namespace kithly::book {

// What the caller of a form or pick list asks for, and what the callee did: 0 done,
// 1 add, 2 change, 3 delete, 4 pick. A callee that is left without doing its job leaves
// the value as it was.
extern std::int16_t ACTION;
inline constexpr std::int16_t kDone = 0;
inline constexpr std::int16_t kAdd = 1;
inline constexpr std::int16_t kChange = 2;
inline constexpr std::int16_t kDelete = 3;
inline constexpr std::int16_t kPick = 4;

// The message line of the update forms; a form overwrites it but never clears it.
extern base::Text<30> FORM_MESSAGE;

// The date edited in the date dialog, a day number.
extern std::int32_t ENTERED_DATE;

// The category last picked for printing; the category reports select on it.
extern base::Text<15> CUR_CATEGORY;
// The month number, as text, chosen for the one-month birthday report.
extern base::Text<2> PICKED_MONTH;
// The page number of the report being printed; keeps the last page's number afterwards.
extern std::int16_t RPT_PAGE;

// The record buffers: one current record per file.
extern NamesBuffer NAM;
extern CategoryRecord CAT;
extern SetupRecord SET;
extern CardRecord CRD;

// Puts every global above back to its value at the start of the program, and the program's
// today back to the computer's date.
void reset_globals();

}  // namespace kithly::book
