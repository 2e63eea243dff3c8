/*
 * Gives the reports' shared globals their storage: blank texts and page 0.
 */
#include "book/report_globals.h"

namespace kithly::book {

base::Text<15> CUR_CATEGORY;
base::Text<2> PICKED_MONTH;
std::int16_t RPT_PAGE = 0;

}  // namespace kithly::book
