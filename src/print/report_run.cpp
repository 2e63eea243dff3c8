#include "print/report_run.h"

#include <algorithm>
#include <optional>

#include "book/globals.h"
#include "book/keys_repair.h"
#include "book/program_files.h"
#include "platform/key_codes.h"
#include "print/last_report.h"
#include "print/report_devices.h"
#include "print/report_format.h"
#include "screen/program_today.h"
#include "screen/screen.h"

namespace kithly::print {

namespace {

const Section& lone_carriage_return() {
  static const Section section;
  return section;
}

}  // namespace

ReportRun::ReportRun(platform::Platform& platform, const DeviceErrorHandler& on_error)
    : platform_(platform), on_error_(on_error), printer_(platform.printer, on_error) {
  // Keys typed while a slow printer takes the report are handled as between its records.
  printer_.set_while_waiting([this] { return look_at_keyboard(); });
}

bool ReportRun::stop() {
  stopped_ = true;
  return false;
}

// A look at the clock costs more than printing a record: while the looks find the keyboard
// not yet due, they come after twice as many sections each time, and after every section
// again once it is due.
bool ReportRun::abort_check() {
  if (last_check_ms_ && ++sections_unchecked_ < sections_per_check_) return true;
  sections_unchecked_ = 0;
  const long long now = platform_.clock.steady_milliseconds();
  if (last_check_ms_ && now - *last_check_ms_ < kCheckEveryMs) {
    sections_per_check_ = std::min(sections_per_check_ * 2, kMostSectionsPerCheck);
    return true;
  }
  sections_per_check_ = 1;
  return look_at_keyboard(now);
}

bool ReportRun::look_at_keyboard() {
  return look_at_keyboard(platform_.clock.steady_milliseconds());
}

bool ReportRun::look_at_keyboard(long long now_ms) {
  last_check_ms_ = now_ms;
  while (std::optional<int> key = platform_.keyboard.peek_key()) {
    // A request to end the program stays waiting for the caller to act on.
    if (*key == key::kTerminate) return stop();
    platform_.keyboard.read_key();
    if (*key == key::kF4) return stop();
  }
  return true;
}

// The keyboard is looked at before a page break, so that F4 ends the report with the page
// in progress, and between pages on a clock: a look costs more than printing a record.
bool ReportRun::print(const Section& section) {
  if (stopped_) return stop();
  if (printer_.breaks_page(section)) {
    if (!look_at_keyboard()) return false;
    if (stamp_) stamp_();
  }
  if (!printer_.print(section)) return stop();
  return abort_check();
}

// A read past the end answers 33 and ends the report: no end test before each read.
void ReportRun::read_ahead(const ReportPlan& plan) {
  store::KeyedFile& names = book::NAMES();
  for (;;) {
    names.next();
    if (book::is_damaged_record(names.error_code())) {
      ++damaged_;
      continue;
    }
    if (names.error_code() == store::error::kRecordNotAvailable) break;  // the end
    if (names.error_code() != store::error::kNone) {
      read_error_ = names.error_text();
      break;
    }
    if (!plan.select || plan.select()) {
      found_ = true;
      if (plan.prepare) plan.prepare();
      return;
    }
  }
  done_ = true;
}

bool ReportRun::group_footer(const book::NamesBuffer* last_of_group) {
  if (!last_of_group) return print(lone_carriage_return());
  book::NamesBuffer first_of_next = book::NAM;
  book::NAM = *last_of_group;
  bool printed = print(lone_carriage_return());
  book::NAM = first_of_next;
  return printed;
}

void ReportRun::print_report(const ReportPlan& plan) {
  const bool groups = static_cast<bool>(plan.break_value);
  std::string group;
  if (groups) {
    // No record passed: the header must not show what a rejected record left behind.
    if (!found_) book::NAMES().clear_blank();
    if (!plan.group_header(*this)) return;
    group = plan.break_value();
  }
  std::optional<book::NamesBuffer> last;
  while (!done_) {
    if (!print(*plan.detail)) return;
    if (groups) last = book::NAM;
    read_ahead(plan);
    if (groups && !done_ && plan.break_value() != group) {
      if (!group_footer(&*last)) return;
      if (stamp_) stamp_();
      if (!plan.group_header(*this)) return;
      group = plan.break_value();
    }
  }
  if (groups && !group_footer(last ? &*last : nullptr)) return;
  if (incomplete() && !print(incomplete_note())) return;
  print(lone_carriage_return());
}

bool ReportRun::incomplete() const {
  return damaged_ > 0 || !read_error_.empty();
}

// The last line of a report that could not read every record it should have printed.
Section ReportRun::incomplete_note() {
  note_ = read_error_.empty() ? std::to_string(damaged_) +
                                    (damaged_ == 1 ? " damaged record" : " damaged records") +
                                    " left out; see kithly-tool check"
                              : "a record could not be read: " + read_error_;
  return Section(1, {text(1, 1, "REPORT INCOMPLETE: "),
                     field(1, 20, kPrintWidth - 19, [this] { return std::string_view(note_); })});
}

void ReportRun::run(const ReportPlan& plan) {
  store::KeyedFile& names = book::NAMES();
  const std::uint32_t remembered = names.pointer();
  names.clear_lowest();
  stamp_ = plan.stamp;
  names.set_memo_reads(plan.memos);
  if (check_printer(platform_.printer, on_error_)) {
    names.set_start(plan.key);
    read_ahead(plan);
    if (stamp_) stamp_();
    if (printer_.open(*plan.page)) {
      print_report(plan);
      // F4 still finishes the page in progress.
      if (!printer_.given_up() && printer_.close())
        set_last_report(LastReport{platform_.clock.hundredths_of_day(), printer_.pages(),
                                   platform_.printer.destination()});
    }
  }
  names.set_memo_reads(true);
  if (incomplete()) screen::stop("Report incomplete: " + note_);
  if (remembered != 0) names.get(remembered);
}

void run_report(const ReportPlan& plan) {
  ReportRun run(report_platform(), device_error_handler());
  run.run(plan);
}

// Reading the date costs as much as reading the time: within the minute of the last stamp,
// and less than a minute after it (a report left waiting a whole day comes back to the same
// minute), the day is taken to be the same.
void Stamps::take(platform::Clock& clock) {
  const int minute = clock.hundredths_of_day() / 6000;
  const long long now = clock.steady_milliseconds();
  if (!date.empty() && minute == minute_ && now - read_at_ < 60000) return;
  read_at_ = now;
  const platform::CivilDate today = screen::program_today(clock);
  if (date.empty() || today != day_) date = date_stamp(today);
  time = time_stamp(minute * 6000);
  day_ = today;
  minute_ = minute;
}

}  // namespace kithly::print
