#pragma once

#include <string>

namespace kithly::book {

// The English name of the birthday month of the person in the NAMES buffer (NAM.MONTH):
// "January" .. "December", or "0" when the month is not 1 to 12.
std::string MO_NAME();

}  // namespace kithly::book
