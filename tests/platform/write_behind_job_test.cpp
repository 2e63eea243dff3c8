#include "platform/write_behind_job.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kithly::platform {
namespace {

// A destination that takes bytes until it holds `room`, refusing the rest like a full
// disk; while held, each write waits until it is let go.
class SmallDisk : public PrintJob {
 public:
  explicit SmallDisk(std::size_t room, bool* gave_up = nullptr) : room_(room), gave_up_(gave_up) {}

  std::size_t write(std::string_view bytes) override {
    std::unique_lock lock(mutex_);
    ++writes_;
    let_go_.notify_all();
    let_go_.wait(lock, [this] { return !held_; });
    const std::size_t n = std::min(bytes.size(), room_ - std::min(room_, written_.size()));
    written_.append(bytes.substr(0, n));
    if (n < bytes.size()) error_ = "no space left";
    return n;
  }
  bool finish() override { return true; }
  std::string error() const override { return error_; }
  void give_up() override {
    if (gave_up_) *gave_up_ = true;
  }

  void grow(std::size_t room) {
    std::lock_guard lock(mutex_);
    room_ = room;
  }
  void hold(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    let_go_.notify_all();
  }
  void wait_for_a_write() {
    std::unique_lock lock(mutex_);
    let_go_.wait(lock, [this] { return writes_ > 0; });
  }
  std::string written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable let_go_;
  std::size_t room_;
  bool held_ = false;
  int writes_ = 0;
  bool* gave_up_;
  std::string written_;
  std::string error_;
};

std::string report_of(std::size_t size) {
  std::string report;
  for (int line = 1; report.size() < size; ++line) report += std::to_string(line) + "\r\n";
  return report;
}

// What the job takes is written once and in order: a refusal is told at the next call,
// and the call after that writes the refused bytes before its own.
TEST(WriteBehindJob, ARefusalIsToldOnceAndTheRetryGoesOnWhereTheDestinationStopped) {
  const std::string report = report_of(600 * 1024);
  auto disk = std::make_unique<SmallDisk>(100 * 1024);
  SmallDisk& seen = *disk;
  const std::unique_ptr<PrintJob> behind = WriteBehindJob::wrap(std::move(disk));
  PrintJob& job = *behind;
  const std::string_view first = std::string_view(report).substr(0, 300 * 1024);
  const std::string_view second = std::string_view(report).substr(first.size());

  EXPECT_EQ(job.write_within(first, 10).taken, first.size());
  EXPECT_FALSE(job.finish());
  EXPECT_EQ(job.error(), "no space left");
  EXPECT_EQ(seen.written(), report.substr(0, 100 * 1024));

  seen.grow(report.size());
  const Sent retried = job.write_within(second, 10);
  EXPECT_FALSE(retried.failed);
  EXPECT_EQ(retried.taken, second.size());
  EXPECT_TRUE(job.all_taken(5000));
  EXPECT_TRUE(job.finish()) << job.error();
  EXPECT_TRUE(seen.written() == report);
}

// A destination that keeps the job waiting lets it take only so much; the caller hears that
// the time ran out, not that the destination failed.
TEST(WriteBehindJob, ASlowDestinationKeepsTheCallerWaitingOnlyAsLongAsItAllows) {
  const std::string report = report_of(12 << 20);
  auto disk = std::make_unique<SmallDisk>(report.size());
  SmallDisk& seen = *disk;
  seen.hold(true);
  const std::unique_ptr<PrintJob> behind = WriteBehindJob::wrap(std::move(disk));
  PrintJob& job = *behind;
  const Sent sent = job.write_within(report, 10);
  EXPECT_FALSE(sent.failed);
  EXPECT_LT(sent.taken, report.size());
  EXPECT_FALSE(job.all_taken(10));

  seen.hold(false);
  EXPECT_EQ(job.write_within(std::string_view(report).substr(sent.taken), -1).taken,
            report.size() - sent.taken);
  EXPECT_TRUE(job.finish());
  EXPECT_TRUE(seen.written() == report);
}

TEST(WriteBehindJob, GivingUpLeavesWhatWasNotWrittenUnwritten) {
  bool gave_up = false;
  auto disk = std::make_unique<SmallDisk>(8 << 20, &gave_up);
  SmallDisk& seen = *disk;
  seen.hold(true);
  const std::unique_ptr<PrintJob> behind = WriteBehindJob::wrap(std::move(disk));
  PrintJob& job = *behind;
  // A first piece large enough to wake the writer, then a small one that waits for more.
  const std::string report = report_of(400 * 1024);
  const std::string_view written = std::string_view(report).substr(0, 300 * 1024);
  job.write_within(written, 10);
  seen.wait_for_a_write();
  job.write_within(std::string_view(report).substr(written.size()), 10);
  std::thread let_go([&seen] { seen.hold(false); });
  job.give_up();
  let_go.join();
  EXPECT_TRUE(gave_up);
  EXPECT_TRUE(seen.written() == written);
}

}  // namespace
}  // namespace kithly::platform
