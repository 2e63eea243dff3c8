#pragma once

#include <cstdint>

#include "base/field_types.h"

// The globals the reports share with the rest of the program.
namespace kithly::book {

// The category last picked for printing; the category reports select on it.
extern base::Text<15> CUR_CATEGORY;
// The month number, as text, chosen for the one-month birthday report.
extern base::Text<2> PICKED_MONTH;
// The page number of the report being printed; keeps the last page's number afterwards.
extern std::int16_t RPT_PAGE;

}  // namespace kithly::book
