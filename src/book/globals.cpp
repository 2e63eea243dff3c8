#include "book/globals.h"

#include "screen/program_today.h"

namespace kithly::book {

std::int16_t ACTION = kDone;
base::Text<30> FORM_MESSAGE;
std::int32_t ENTERED_DATE = 0;
base::Text<15> CUR_CATEGORY;
base::Text<2> PICKED_MONTH;
std::int16_t RPT_PAGE = 0;
NamesBuffer NAM;
CategoryRecord CAT;
SetupRecord SET;
CardRecord CRD;

void reset_globals() {
  ACTION = kDone;
  FORM_MESSAGE = decltype(FORM_MESSAGE)();
  ENTERED_DATE = 0;
  CUR_CATEGORY = decltype(CUR_CATEGORY)();
  PICKED_MONTH = decltype(PICKED_MONTH)();
  RPT_PAGE = 0;
  NAM = decltype(NAM)();
  CAT = decltype(CAT)();
  SET = decltype(SET)();
  CRD = decltype(CRD)();
  screen::reset_program_today();
}

}  // namespace kithly::book
