#pragma once

#include <string>

#include "print/report_printer.h"

// What the user sees when the printer destination fails while a report prints: the
// destination's error text, Enter to try again (only giving up once a print command has
// ended: it cannot be told where to go on), Esc (or F4) to give the report up, and
// once part of the report has gone out, what giving up does to it. Giving up stops the
// report; its caller's record is read back as at every end of a report.
namespace kithly::print {

DeviceAnswer device_error_prompt(const DeviceError& error);

}  // namespace kithly::print
