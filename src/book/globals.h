#pragma once

#include <cstdint>

#include "base/field_types.h"
#include "book/report_globals.h"

// The program's global variables, blank or 0 when the program starts.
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

// Shared with the reports, which select on them.
using book::CUR_CATEGORY;
using book::PICKED_MONTH;

}  // namespace kithly::book
