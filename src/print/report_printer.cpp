#include "print/report_printer.h"

#include <algorithm>

#include "book/globals.h"

namespace kithly::print {

namespace {

constexpr std::size_t kBatchBytes = 32 * 1024;
// How long the destination is given to take bytes before the keyboard is looked at.
constexpr int kWaitMs = 10;

}  // namespace

ReportPrinter::ReportPrinter(platform::Printer& printer, DeviceErrorHandler on_error)
    : printer_(printer), on_error_(std::move(on_error)) {}

ReportPrinter::~ReportPrinter() = default;

bool ReportPrinter::attempt(const std::function<bool(std::string& error)>& operation) {
  if (given_up_) return false;
  for (;;) {
    DeviceError error;
    if (operation(error.text)) return true;
    if (job_ && sent_ > 0)
      error.giving_up = job_->can_take_back() ? GivingUp::takes_back : GivingUp::cannot_take_back;
    error.ended = job_ && job_->has_ended();
    const bool retry = on_error_ && on_error_(error) == DeviceAnswer::retry;
    if (!retry || error.ended) {
      given_up_ = true;
      if (job_) job_->give_up();
      job_.reset();
      layout_ = nullptr;
      return false;
    }
  }
}

bool ReportPrinter::open(const PageLayout& layout) {
  bool acquired = attempt([this](std::string& error) {
    job_ = printer_.acquire(error);
    return job_ != nullptr;
  });
  if (!acquired) return false;
  sent_ = 0;
  layout_ = &layout;
  book::RPT_PAGE = 0;
  pages_ = 0;
  page_header();
  return true;
}

void ReportPrinter::page_header() {
  book::RPT_PAGE = static_cast<std::int16_t>(static_cast<std::uint16_t>(book::RPT_PAGE) + 1);
  ++pages_;
  lines_on_page_ = 0;
  if (layout_->header) layout_->header->append_to(pending_);
}

void ReportPrinter::page_footer() {
  if (!layout_->footer) return;
  pending_ += '\r';
  if (lines_on_page_ < layout_->body_length)
    pending_.append(layout_->body_length - lines_on_page_, '\n');
  layout_->footer->append_to(pending_);
  pending_ += "\f\r";
  page_ends_.push_back(pending_.size());
}

bool ReportPrinter::breaks_page(const Section& section) const {
  if (!is_open()) return false;
  const int body = layout_->body_length;
  // With 54 of 56 lines used, a section of 2 lines still fits and one of 3 breaks the page.
  return section.lines() > 0 && body != 0 && lines_on_page_ + section.lines() > body;
}

bool ReportPrinter::print(const Section& section) {
  if (!is_open()) return false;
  if (breaks_page(section)) {
    page_footer();
    // Whole pages go out in batches: one write per page would cost more than the page.
    if (pending_.size() >= kBatchBytes && (!flush() || ended_by_user_)) return false;
    page_header();
  }
  section.append_to(pending_);
  lines_on_page_ += section.lines();
  return true;
}

// A write that fails part way is retried from the first byte the destination did not take,
// so that no page is sent twice. While a slow destination keeps the bytes waiting, the
// keyboard is looked at.
bool ReportPrinter::flush() {
  std::size_t taken = 0;
  bool sent = attempt([this, &taken](std::string& error) {
    while (taken < pending_.size()) {
      const platform::Sent now =
          job_->write_within(std::string_view(pending_).substr(taken), kWaitMs);
      taken += now.taken;
      sent_ += now.taken;
      if (now.failed) {
        error = job_->error();
        return false;
      }
      if (taken < pending_.size()) wait_for_destination(taken);
    }
    return true;
  });
  pending_.clear();
  page_ends_.clear();
  return sent;
}

void ReportPrinter::wait_for_destination(std::size_t taken) {
  if (!while_waiting_ || while_waiting_() || ended_by_user_) return;
  ended_by_user_ = true;
  leave_unsent_pages(taken);
}

// The report ends with the page the destination is taking, or with the page it has just
// taken whole; a report of which nothing has gone out yet still prints its first page.
void ReportPrinter::leave_unsent_pages(std::size_t taken) {
  std::size_t cut = 0;
  if (taken > 0 || sent_ == 0) {
    const auto end =
        std::lower_bound(page_ends_.begin(), page_ends_.end(), std::max<std::size_t>(taken, 1));
    cut = end == page_ends_.end() ? pending_.size() : *end;
  }
  const auto unsent =
      page_ends_.end() - std::upper_bound(page_ends_.begin(), page_ends_.end(), cut);
  book::RPT_PAGE = static_cast<std::int16_t>(static_cast<std::uint16_t>(book::RPT_PAGE) -
                                             static_cast<std::uint16_t>(unsent));
  pending_.resize(cut);
}

bool ReportPrinter::close() {
  if (!is_open()) return false;
  if (!ended_by_user_) page_footer();
  if (!flush()) return false;
  while (!job_->all_taken(kWaitMs)) wait_for_destination(0);
  bool released = attempt([this](std::string& error) {
    if (job_->finish()) return true;
    error = job_->error();
    return false;
  });
  job_.reset();
  layout_ = nullptr;
  return released;
}

bool check_printer(platform::Printer& printer, const DeviceErrorHandler& on_error) {
  static const PageLayout check_layout{56, std::nullopt, std::nullopt};
  static const Section carriage_return;
  ReportPrinter check(printer, on_error);
  return check.open(check_layout) && check.print(carriage_return) && check.close();
}

}  // namespace kithly::print
