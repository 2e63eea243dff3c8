#pragma once

#include <cstdint>

#include "data/field_types.h"

// The globals the reports share with the rest of the program.
namespace kithly::reports {

// The category last picked for printing; the category reports select on it.
extern data::Text<15> CUR_CATEGORY;
// The month number, as text, chosen for the one-month birthday report.
extern data::Text<2> PICKED_MONTH;
// The page number of the report being printed; keeps the last page's number afterwards.
extern std::int16_t RPT_PAGE;

}  // namespace kithly::reports
