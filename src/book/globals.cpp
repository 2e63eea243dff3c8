#include "book/globals.h"

namespace kithly::book {

std::int16_t ACTION = 0;
base::Text<30> FORM_MESSAGE;
std::int32_t ENTERED_DATE = 0;

}  // namespace kithly::book
