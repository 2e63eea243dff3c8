#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace kithly::platform {

// A print job whose bytes reach the job it wraps from a second thread, so that a report
// goes on making its next pages while the system takes in the last ones. What it has taken
// is written in order, once: bytes the wrapped job refused are kept, the failure is told
// at the next call, and the call after that tries them again first.
class WriteBehindJob final : public PrintJob {
 public:
  // `job` written behind, or `job` itself, written as it is sent, when no thread can be
  // started for it.
  static std::unique_ptr<PrintJob> wrap(std::unique_ptr<PrintJob> job);
  ~WriteBehindJob() override;
  WriteBehindJob(const WriteBehindJob&) = delete;
  WriteBehindJob& operator=(const WriteBehindJob&) = delete;

  // Writes on the caller's thread, once the bytes taken before are written.
  std::size_t write(std::string_view bytes) override;
  Sent write_within(std::string_view bytes, int milliseconds) override;
  bool all_taken(int milliseconds) override;
  bool finish() override;
  std::string error() const override;
  bool can_take_back() const override { return job_->can_take_back(); }
  void give_up() override;

 private:
  enum class Failure { none, untold, told };

  explicit WriteBehindJob(std::unique_ptr<PrintJob> job) : job_(std::move(job)) {}

  void write_on();
  bool drained() const { return waiting_.empty() && !writing_; }
  // A told failure is tried again; an untold one is told now (true).
  bool tell_or_retry();
  // Until the writer has written everything or failed; false, the failure told, when it
  // failed.
  bool wait_for_writer(std::unique_lock<std::mutex>& lock);
  void stop();

  std::unique_ptr<PrintJob> job_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Taken and not yet written; what the wrapped job refused comes first.
  std::string waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  int awaited_ = 0;  // callers waiting for the writer to write everything
  Failure failure_ = Failure::none;
  std::string error_;
  std::thread writer_;
};

}  // namespace kithly::platform
