#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paper_size.h"
#include "platform/platform.h"

namespace kithly::platform {

// Where printed reports go, from the KITHLY_PRINTER setting:
//   unset or empty   appended to KITHLY.PRN in the data folder (created owner-only)
//   a path           appended to that file or device
//   |command args    given to the command on its standard input; the command is run
//                    directly (split on blanks, no shell), its output thrown away
// and in which form, from the KITHLY_PRINT_FORMAT setting:
//   unset or empty   a PDF when the path ends in .pdf, else the printer stream itself
//   text             the printer stream itself
//   pdf              a PDF of the report's pages, made when the report is finished; a
//                    file gets it in place of what it held, a command on its input
struct PrinterDestination {
  std::string file;                  // when not a command
  std::vector<std::string> command;  // program and arguments
  bool pdf = false;
};

// The destination the settings name; empty `command` and `file` with `error` set when the
// settings are not usable. The default file is KITHLY.PRN in `data_folder`.
PrinterDestination printer_destination(std::string_view setting, std::string_view format,
                                       const std::string& data_folder, std::string& error);

class SystemPrinter : public Printer {
 public:
  SystemPrinter(std::string setting, std::string data_folder, std::string format = "",
                PaperSize paper = PaperSize::letter)
      : setting_(std::move(setting)),
        data_folder_(std::move(data_folder)),
        format_(std::move(format)),
        paper_(paper) {}
  // Opens the file or starts the command, one per report. A PDF is delivered only when
  // the job finishes, and only when the job printed a page.
  std::unique_ptr<PrintJob> acquire(std::string& error) override;
  // The file (a path in the home folder written from ~) or |command as it is run.
  std::string destination() const override;

 private:
  std::string setting_;
  std::string data_folder_;
  std::string format_;
  PaperSize paper_;
};

}  // namespace kithly::platform
