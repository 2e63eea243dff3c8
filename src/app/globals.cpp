/*
 * Defines the shared variables once, the two numbers starting at zero.
 */
#include "app/globals.h"

namespace kithly::app {

std::int16_t ACTION = 0;
data::Text<30> FORM_MESSAGE;
std::int32_t ENTERED_DATE = 0;

}  // namespace kithly::app
