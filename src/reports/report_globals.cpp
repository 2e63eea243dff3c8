/*
 * Defines the variables the reports share; RPT_PAGE starts at zero.
 */
#include "reports/report_globals.h"

namespace kithly::reports {

data::Text<15> CUR_CATEGORY;
data::Text<2> PICKED_MONTH;
std::int16_t RPT_PAGE = 0;

}  // namespace kithly::reports
