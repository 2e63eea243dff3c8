#pragma once

#include <functional>
#include <optional>
#include <string>

#include "book/records.h"
#include "platform/platform.h"
#include "print/report_printer.h"
#include "print/section.h"

// The standard report procedure: NAMES read in one key's order with a read-ahead, group
// breaks, the F4 abort check, and the caller's record read back at the end. Each report
// procedure gives it a plan; the group footers and the closing section are lone carriage
// returns in every report.
namespace kithly::print {

class ReportRun;

struct ReportPlan {
  int key = 0;  // NAMES key, read from its first entry to its end
  const PageLayout* page = nullptr;
  const Section* detail = nullptr;
  std::function<bool()> select = {};   // empty: every record of the key
  std::function<void()> prepare = {};  // for each record that passes the selection
  std::function<void()> stamp = {};    // before each page header and group header
  bool memos = false;                  // the report prints memos
  // Reports with groups: the break field and what prints at the head of each group.
  std::function<std::string()> break_value = {};
  std::function<bool(ReportRun&)> group_header = {};
};

// The running report, as a group header sees it.
class ReportRun {
 public:
  ReportRun(platform::Platform& platform, const DeviceErrorHandler& on_error);

  // Prints a section and runs the abort check; false when the report must stop.
  bool print(const Section& section);
  // Takes every waiting key when the keyboard is due a look: F4 stops the report, any
  // other key is thrown away. False when the report must stop.
  bool abort_check();
  // False while no record has passed the selection: the first group header then
  // prints from a blank buffer.
  bool found() const { return found_; }

  // The standard report procedure, once per ReportRun.
  void run(const ReportPlan& plan);

 private:
  bool stop();
  bool look_at_keyboard();
  bool look_at_keyboard(long long now_ms);
  void print_report(const ReportPlan& plan);
  void read_ahead(const ReportPlan& plan);
  bool group_footer(const book::NamesBuffer* last_of_group);
  bool incomplete() const;
  Section incomplete_note();

  platform::Platform& platform_;
  const DeviceErrorHandler& on_error_;
  ReportPrinter printer_;
  bool done_ = false;
  bool found_ = false;
  bool stopped_ = false;
  std::function<void()> stamp_;
  std::optional<long long> last_check_ms_;
  static constexpr long long kCheckEveryMs = 10;
  int sections_per_check_ = 1;  // sections printed between looks at the clock
  int sections_unchecked_ = 0;
  static constexpr int kMostSectionsPerCheck = 64;
  std::uint32_t damaged_ = 0;  // records passed over because they could not be read
  std::string read_error_;     // the error that ended the reading early
  std::string note_;
};

// Runs `plan` on the installed platform and program files.
void run_report(const ReportPlan& plan);

// Today's date and the time of day as the page headers and title blocks print them.
struct Stamps {
  std::string date;
  std::string time;
  void take(platform::Clock& clock);

 private:
  // What the texts were made from, so that they are made again only when that changed.
  platform::CivilDate day_ = {};
  int minute_ = -1;
  long long read_at_ = 0;  // steady milliseconds when the date was last read
};

}  // namespace kithly::print
