#pragma once

#include <string>

#include "print/report_printer.h"

// What the user sees when the printer destination fails while a report prints: the
// destination's error text, Enter to try again, Esc (or F4) to give the report up. Giving
// up stops the report; its caller's record is read back as at every end of a report.
namespace kithly::print {

DeviceAnswer device_error_prompt(const std::string& error);

}  // namespace kithly::print
