#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kithly::platform {

class TerminalDisplay;
class TerminalKeyboard;
class SystemClock;
class AlsaSpeaker;
class SystemPrinter;
class DirectoryResources;

// The real machine: the terminal, the system clock, the sound device, the printer of
// KITHLY_PRINTER (by default KITHLY.PRN in the data folder; in the form of KITHLY_PRINT_FORMAT,
// on the paper of PAPERSIZE or /etc/papersize) and the help file beside the program or in its
// installed share folder.
// While it lives the terminal is the program's; it is given back when this is destroyed,
// when the program exits, and on a crash or a stop signal.
class TerminalPlatform {
 public:
  // nullptr with `error` set when there is no usable terminal.
  static std::unique_ptr<TerminalPlatform> open(FileSystem& files, const std::string& data_folder,
                                                std::string& error);
  ~TerminalPlatform();
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  Platform& platform() { return *platform_; }

 private:
  TerminalPlatform() = default;
  static void close_at_exit();

  std::unique_ptr<TerminalDisplay> display_;
  std::unique_ptr<TerminalKeyboard> keyboard_;
  std::unique_ptr<SystemClock> clock_;
  std::unique_ptr<AlsaSpeaker> speaker_;
  std::unique_ptr<SystemPrinter> printer_;
  std::unique_ptr<DirectoryResources> resources_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace kithly::platform
