#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kithly::platform {

// Where printed reports go, from the KITHLY_PRINTER setting:
//   unset or empty   appended to KITHLY.PRN in the data folder (created owner-only)
//   a path           appended to that file or device
//   |command args    given to the command on its standard input; the command is run
//                    directly (split on blanks, no shell), its output thrown away
struct PrinterDestination {
  std::string file;                  // when not a command
  std::vector<std::string> command;  // program and arguments
};

// The destination a setting names; empty `command` and `file` with `error` set when the
// setting is not usable.
PrinterDestination printer_destination(std::string_view setting, const std::string& data_folder,
                                       std::string& error);

class SystemPrinter : public Printer {
 public:
  SystemPrinter(std::string setting, std::string data_folder)
      : setting_(std::move(setting)), data_folder_(std::move(data_folder)) {}
  // Opens the file or starts the command, one per report.
  std::unique_ptr<PrintJob> acquire(std::string& error) override;
  // The file (a path in the home folder written from ~) or |command as it is run.
  std::string destination() const override;

 private:
  std::string setting_;
  std::string data_folder_;
};

}  // namespace kithly::platform
