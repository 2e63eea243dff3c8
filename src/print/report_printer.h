#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "print/section.h"

// The report printer: pages of a report layout on the printer destination, one
// acquisition of the destination per report.
namespace kithly::print {

// The page frame of a report: header and footer around a body of `body_length` lines.
// With a body length of 0 pages never break. A layout without header and footer sends
// only its sections (the printer check).
struct PageLayout {
  std::uint8_t body_length = 0;
  std::optional<Section> header;
  std::optional<Section> footer;
};

// What the user answered when the printer destination failed.
enum class DeviceAnswer { retry, give_up };
// What giving the report up does to what it has sent.
enum class GivingUp {
  nothing_sent,     // nothing of the report has reached the destination
  takes_back,       // a file: it is cut back to where the report began
  cannot_take_back  // a device or a command: what it was sent stays sent
};
// Why the destination failed, for the device-error prompt.
struct DeviceError {
  std::string text;
  GivingUp giving_up = GivingUp::nothing_sent;
  bool ended = false;  // the destination has gone for good: giving up is all that is left
};
// The runtime's device-error prompt. A retry goes on from the first byte not yet taken;
// for a destination that has ended, any answer gives the report up.
using DeviceErrorHandler = std::function<DeviceAnswer(const DeviceError& error)>;

class ReportPrinter {
 public:
  // Without a handler a failed destination is given up at once.
  ReportPrinter(platform::Printer& printer, DeviceErrorHandler on_error);
  // Run again and again while bytes wait for the destination; false when the user asked
  // the report to end. Pages that have not begun to go out are then left unsent, and the
  // report ends with the page the destination is taking.
  void set_while_waiting(std::function<bool()> look) { while_waiting_ = std::move(look); }
  ~ReportPrinter();
  ReportPrinter(const ReportPrinter&) = delete;
  ReportPrinter& operator=(const ReportPrinter&) = delete;

  // Acquires the destination, sets RPT_PAGE to 0 and prints the first page header.
  // False when the user gave the destination up.
  bool open(const PageLayout& layout);
  // Prints a section, first breaking the page when the section does not fit on it.
  bool print(const Section& section);
  // True when printing `section` would first end the page and begin the next.
  bool breaks_page(const Section& section) const;
  // Finishes the last page with its footer and releases the destination.
  bool close();
  // True once the user ended the report while it waited for the destination.
  bool ended_by_user() const { return ended_by_user_; }

  bool is_open() const { return layout_ != nullptr; }
  // Pages begun since open, counted on where RPT_PAGE, the number printed, wraps.
  std::int64_t pages() const { return pages_; }
  // True once the user gave the destination up; nothing more is sent then.
  bool given_up() const { return given_up_; }

 private:
  void page_header();
  void page_footer();
  bool flush();
  void wait_for_destination(std::size_t taken);
  void leave_unsent_pages(std::size_t taken);
  bool attempt(const std::function<bool(std::string& error)>& operation);

  platform::Printer& printer_;
  DeviceErrorHandler on_error_;
  std::function<bool()> while_waiting_;
  std::unique_ptr<platform::PrintJob> job_;
  const PageLayout* layout_ = nullptr;
  int lines_on_page_ = 0;
  std::int64_t pages_ = 0;
  std::string pending_;
  std::vector<std::size_t> page_ends_;  // in pending_, after each page's form feed
  std::size_t sent_ = 0;                // bytes of this report the destination took
  bool given_up_ = false;
  bool ended_by_user_ = false;
};

// Sends the single carriage return that checks the printer before a report, as a report
// of its own. False when the user gave the destination up.
bool check_printer(platform::Printer& printer, const DeviceErrorHandler& on_error);

}  // namespace kithly::print
