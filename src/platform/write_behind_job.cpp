#include "platform/write_behind_job.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace kithly::platform {

namespace {

// Enough for a few batches of pages; a destination slower than the report keeps it waiting.
constexpr std::size_t kMostWaiting = 1u << 20;
// Waking the writer costs more than writing a page: it writes in large pieces, and at once
// only for someone waiting on it.
constexpr std::size_t kWakeBytes = 256u << 10;

}  // namespace

std::unique_ptr<PrintJob> WriteBehindJob::wrap(std::unique_ptr<PrintJob> job) {
  std::unique_ptr<WriteBehindJob> behind(new WriteBehindJob(std::move(job)));
  try {
    WriteBehindJob* started = behind.get();
    behind->writer_ = std::thread([started] { started->write_on(); });
  } catch (const std::system_error&) {
    return std::move(behind->job_);
  }
  return behind;
}

WriteBehindJob::~WriteBehindJob() {
  stop();
}

void WriteBehindJob::write_on() {
  std::string bytes;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return stopping_ || (failure_ == Failure::none && !waiting_.empty() &&
                           (waiting_.size() >= kWakeBytes || awaited_ > 0));
    });
    if (stopping_) return;
    bytes.swap(waiting_);
    writing_ = true;
    lock.unlock();
    const std::size_t done = job_->write(bytes);
    std::string error = done < bytes.size() ? job_->error() : std::string();
    lock.lock();
    writing_ = false;
    if (done < bytes.size()) {
      waiting_.insert(0, bytes, done);
      failure_ = Failure::untold;
      error_ = std::move(error);
    }
    bytes.clear();
    changed_.notify_all();
  }
}

bool WriteBehindJob::tell_or_retry() {
  if (failure_ == Failure::untold) {
    failure_ = Failure::told;
    return true;
  }
  if (failure_ == Failure::told) {
    failure_ = Failure::none;
    changed_.notify_all();
  }
  return false;
}

std::size_t WriteBehindJob::write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  if (tell_or_retry() || !wait_for_writer(lock)) return 0;
  // The writer waits for the lock held here.
  const std::size_t done = job_->write(bytes);
  if (done < bytes.size()) error_ = job_->error();
  return done;
}

Sent WriteBehindJob::write_within(std::string_view bytes, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  const auto room_or_failure = [this] {
    return waiting_.size() < kMostWaiting || failure_ == Failure::untold;
  };
  std::unique_lock lock(mutex_);
  Sent sent;
  for (;;) {
    if (tell_or_retry()) {
      sent.failed = true;
      return sent;
    }
    const std::size_t room = kMostWaiting - std::min(waiting_.size(), kMostWaiting);
    const std::size_t n = std::min(room, bytes.size() - sent.taken);
    if (n > 0) {
      const bool wakes = waiting_.size() < kWakeBytes && waiting_.size() + n >= kWakeBytes;
      waiting_.append(bytes.substr(sent.taken, n));
      sent.taken += n;
      if (wakes) changed_.notify_all();
    }
    if (sent.taken == bytes.size()) return sent;
    if (milliseconds < 0)
      changed_.wait(lock, room_or_failure);
    else if (!changed_.wait_until(lock, deadline, room_or_failure))
      return sent;
  }
}

bool WriteBehindJob::all_taken(int milliseconds) {
  std::unique_lock lock(mutex_);
  ++awaited_;
  changed_.notify_all();
  const bool taken = changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       [this] { return drained() || failure_ != Failure::none; });
  --awaited_;
  return taken;
}

bool WriteBehindJob::wait_for_writer(std::unique_lock<std::mutex>& lock) {
  ++awaited_;
  changed_.notify_all();
  changed_.wait(lock, [this] { return drained() || failure_ == Failure::untold; });
  --awaited_;
  return !tell_or_retry();
}

bool WriteBehindJob::finish() {
  {
    std::unique_lock lock(mutex_);
    if (tell_or_retry() || !wait_for_writer(lock)) return false;
  }
  stop();
  if (job_->finish()) return true;
  std::lock_guard lock(mutex_);
  error_ = job_->error();
  return false;
}

std::string WriteBehindJob::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void WriteBehindJob::give_up() {
  stop();
  waiting_.clear();
  job_->give_up();
}

void WriteBehindJob::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

}  // namespace kithly::platform
