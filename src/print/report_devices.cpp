/*
 * Holds the platform and the error handler that reports share across the process. The platform is
 * only pointed to, so it must outlive every report.
 */
#include "print/report_devices.h"

#include <cassert>

#include "print/last_report.h"

namespace kithly::print {

namespace {

platform::Platform* installed = nullptr;

// Built on first use, whatever order the source files' statics are initialised in.
DeviceErrorHandler& handler() {
  static DeviceErrorHandler on_error;
  return on_error;
}

}  // namespace

void install_report_platform(platform::Platform& platform) {
  installed = &platform;
  set_last_report(std::nullopt);
}

void set_device_error_handler(DeviceErrorHandler handler_to_use) {
  handler() = std::move(handler_to_use);
}

platform::Platform& report_platform() {
  assert(installed && "no platform installed for the reports");
  return *installed;
}

const DeviceErrorHandler& device_error_handler() {
  return handler();
}

}  // namespace kithly::print
