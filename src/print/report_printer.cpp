#include "print/report_printer.h"

#include "book/globals.h"

namespace kithly::print {

namespace {

constexpr std::size_t kBatchBytes = 32 * 1024;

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
    if (!on_error_ || on_error_(error) == DeviceAnswer::give_up) {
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
}

bool ReportPrinter::breaks_page(const Section& section) const {
  if (!is_open()) return false;
  const int body = layout_->body_length;
  return section.lines() > 0 && body != 0 && lines_on_page_ + section.lines() > body;
}

bool ReportPrinter::print(const Section& section) {
  if (!is_open()) return false;
  if (breaks_page(section)) {
    page_footer();
    // Whole pages go out in batches: one write per page would cost more than the page.
    if (pending_.size() >= kBatchBytes && !flush()) return false;
    page_header();
  }
  section.append_to(pending_);
  lines_on_page_ += section.lines();
  return true;
}

// A write that fails part way is retried from the first byte the destination did not take,
// so that no page is sent twice.
bool ReportPrinter::flush() {
  std::size_t taken = 0;
  bool sent = attempt([this, &taken](std::string& error) {
    const std::size_t now = job_->write(std::string_view(pending_).substr(taken));
    taken += now;
    sent_ += now;
    if (taken == pending_.size()) return true;
    error = job_->error();
    return false;
  });
  pending_.clear();
  return sent;
}

bool ReportPrinter::close() {
  if (!is_open()) return false;
  page_footer();
  if (!flush()) return false;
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
