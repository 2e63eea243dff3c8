#pragma once

#include "platform/platform.h"
#include "print/report_printer.h"

// What the report procedures print on, poll for F4 and take the date and time from.
// Start-up installs the platform once, which also forgets the last report of an earlier
// run; the screen layer plugs in its device-error prompt.
namespace kithly::print {

void install_report_platform(platform::Platform& platform);
// Asked when the printer destination fails; without one a failure gives up at once.
void set_device_error_handler(DeviceErrorHandler handler);

// Only while a platform is installed.
platform::Platform& report_platform();
const DeviceErrorHandler& device_error_handler();

}  // namespace kithly::print
