/*
 * Works from NAM.MONTH at each call, not from the stored NAM.MO_NAME.
 */
#include "book/month_name.h"

#include "book/globals.h"
#include "book/month_names.h"

namespace kithly::book {

std::string MO_NAME() {
  return std::string(book::month_name(book::NAM.MONTH));
}

}  // namespace kithly::book
