#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/paper_size.h"
#include "platform/platform.h"

namespace kithly::platform {

// Opens the destination a PDF goes to; nullptr with `error` set when it cannot.
using PdfDestination = std::function<std::unique_ptr<PrintJob>(std::string& error)>;

// A print job that keeps the report's bytes and, when the report is finished, sends the
// PDF of its pages to the destination. A job that printed no page (the printer check)
// sends nothing, and a job that is never finished (the report given up) neither.
// `takes_back`: the destination keeps nothing of a PDF that failed part way (a file
// replaced only when whole), which a command or a device cannot promise.
class PdfPrintJob : public PrintJob {
 public:
  PdfPrintJob(PdfDestination destination, PaperSize paper, bool takes_back)
      : destination_(std::move(destination)), paper_(paper), takes_back_(takes_back) {}

  std::size_t write(std::string_view bytes) override;
  bool can_take_back() const override { return takes_back_; }
  void give_up() override { stream_.clear(); }
  // Sends the PDF; after a failure, finishing again tries once more.
  bool finish() override;
  std::string error() const override { return error_; }

 private:
  bool deliver();

  PdfDestination destination_;
  PaperSize paper_;
  bool takes_back_;
  std::string stream_;
  bool delivered_ = false;
  std::string error_;
};

}  // namespace kithly::platform
