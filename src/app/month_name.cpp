/*
 * Looks up the month name for the MONTH field of the NAM buffer.
 */
#include "app/month_name.h"

#include "data/buffers.h"
#include "data/month_names.h"

namespace kithly::app {

std::string MO_NAME() {
  return std::string(data::month_name(data::NAM.MONTH));
}

}  // namespace kithly::app
