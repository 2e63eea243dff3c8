#include "platform_doubles/headless_platform.h"

#include <algorithm>
#include <cassert>

#include "base/code_page_437.h"
#include "platform/civil_days.h"
#include "platform/directory_resources.h"

namespace kithly::platform {
namespace {

constexpr int kMsPerDay = 24 * 60 * 60 * 1000;

}  // namespace

VirtualClock::VirtualClock()
    : day_number_(days_from_civil({2000, 1, 1})), ms_of_day_(9 * 60 * 60 * 1000) {}

void VirtualClock::set(CivilDate date, int hundredths_of_day) {
  day_number_ = days_from_civil(date);
  ms_of_day_ = hundredths_of_day * 10;
}

void VirtualClock::advance(int milliseconds) {
  if (milliseconds <= 0) return;
  elapsed_ms_ += milliseconds;
  const long long total = static_cast<long long>(ms_of_day_) + milliseconds;
  day_number_ += static_cast<int>(total / kMsPerDay);
  ms_of_day_ = static_cast<int>(total % kMsPerDay);
}

CivilDate VirtualClock::today() {
  return civil_from_days(day_number_);
}

int VirtualClock::hundredths_of_day() {
  return ms_of_day_ / 10;
}

bool ScriptedKeyboard::type(std::string_view script) {
  const KeyScript parsed = parse_key_script(script);
  if (!parsed.ok()) {
    script_error_ = parsed.error;
    return false;
  }
  for (const ScriptedKey& k : parsed.keys) push(k.code, k.pause_hundredths * 10);
  return true;
}

void ScriptedKeyboard::press(int code, int pause_hundredths) {
  push(code, pause_hundredths * 10);
}

void ScriptedKeyboard::then(std::function<void()> step) {
  steps_.push_back(std::move(step));
}

void ScriptedKeyboard::push(int code, int pause_ms) {
  queue_.push_back({code, pause_ms});
  if (queue_.size() == 1) front_becomes_next();
}

// The front key's pause counts from the moment it became the next key to come.
void ScriptedKeyboard::front_becomes_next() {
  if (!queue_.empty()) front_arrives_ms_ = clock_.elapsed_milliseconds() + queue_.front().pause_ms;
}

int ScriptedKeyboard::read_key() {
  while (queue_.empty()) {
    if (steps_.empty()) throw ScriptEnded();
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
  const long long now = clock_.elapsed_milliseconds();
  if (front_arrives_ms_ > now) clock_.advance(static_cast<int>(front_arrives_ms_ - now));
  const int code = queue_.front().code;
  queue_.pop_front();
  ++keys_read_;
  front_becomes_next();
  return code;
}

std::optional<int> ScriptedKeyboard::peek_key() {
  if (queue_.empty() || front_arrives_ms_ > clock_.elapsed_milliseconds()) return std::nullopt;
  return queue_.front().code;
}

bool ScriptedKeyboard::wait_for_key(int hundredths) {
  const long long now = clock_.elapsed_milliseconds();
  const long long limit = now + static_cast<long long>(hundredths) * 10;
  if (!queue_.empty() && front_arrives_ms_ <= limit) {
    if (front_arrives_ms_ > now) clock_.advance(static_cast<int>(front_arrives_ms_ - now));
    return true;
  }
  clock_.advance(static_cast<int>(limit - now));
  return false;
}

ScreenCapture::ScreenCapture() {
  cells_.fill(Cell{});
}

void ScreenCapture::show(const CellGrid& cells, const Cursor& cursor) {
  cells_ = cells;
  cursor_ = cursor;
  ++shows_;
}

std::string ScreenCapture::text_at(int row, int col, int width) const {
  assert(row >= 1 && row <= kScreenRows && col >= 1 && width >= 0 &&
         col + width - 1 <= kScreenCols);
  std::string out;
  for (int c = col; c < col + width; ++c) out += base::cp437::to_utf8(cell(row, c).ch);
  return out;
}

std::string ScreenCapture::row_text(int row) const {
  return text_at(row, 1, kScreenCols);
}

std::string ScreenCapture::text() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r > 1) out += '\n';
    out += row_text(r);
  }
  return out;
}

Cell ScreenCapture::cell(int row, int col) const {
  assert(row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols);
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

void RecordingSpeaker::tone(int hertz, int milliseconds) {
  tones_.push_back({hertz, milliseconds});
  clock_.advance(milliseconds);
}

void RecordingSpeaker::alert_tone(int hertz, int milliseconds) {
  if (clock_.elapsed_milliseconds() < sounding_until_ms_) return;
  tones_.push_back({hertz, milliseconds});
  sounding_until_ms_ = clock_.elapsed_milliseconds() + milliseconds;
}

class CapturingPrinter::Job : public PrintJob {
 public:
  Job(CapturingPrinter& printer, std::size_t index) : printer_(printer), index_(index) {}

  std::size_t write(std::string_view bytes) override {
    if (printer_.offline_) {
      error_ = *printer_.offline_;
      return 0;
    }
    std::size_t taken = bytes.size();
    if (printer_.room_) {
      taken = std::min(taken, *printer_.room_);
      *printer_.room_ -= taken;
      if (taken < bytes.size()) {
        error_ = printer_.full_;
        ended_ = printer_.ends_;
      }
    }
    printer_.jobs_[index_].bytes += bytes.substr(0, taken);
    return taken;
  }

  Sent write_within(std::string_view bytes, int milliseconds) override {
    std::size_t offered = bytes.size();
    if (printer_.slow_bytes_ > 0) {
      assert(printer_.clock_ && "a slow printer needs the clock");
      const std::size_t needed = (bytes.size() + printer_.slow_bytes_ - 1) / printer_.slow_bytes_;
      const std::size_t turns =
          std::min<std::size_t>(std::max(1, milliseconds / printer_.slow_ms_), needed);
      offered = std::min(offered, turns * printer_.slow_bytes_);
      printer_.clock_->advance(static_cast<int>(turns) * printer_.slow_ms_);
    }
    const std::size_t taken = write(bytes.substr(0, offered));
    return {taken, taken < offered};
  }

  bool has_ended() const override { return ended_; }

  bool finish() override {
    printer_.jobs_[index_].finished = true;
    return true;
  }

  std::string error() const override { return error_; }
  bool can_take_back() const override { return printer_.takes_back_; }
  void give_up() override {
    PrintedJob& job = printer_.jobs_[index_];
    job.given_up = true;
    if (printer_.takes_back_) job.bytes.clear();
  }

 private:
  CapturingPrinter& printer_;
  std::size_t index_;
  std::string error_;
  bool ended_ = false;
};

std::unique_ptr<PrintJob> CapturingPrinter::acquire(std::string& error) {
  if (offline_) {
    error = *offline_;
    return nullptr;
  }
  jobs_.push_back({});
  return std::make_unique<Job>(*this, jobs_.size() - 1);
}

std::string CapturingPrinter::all_bytes() const {
  std::string out;
  for (const PrintedJob& job : jobs_) out += job.bytes;
  return out;
}

std::optional<std::string> HeadlessResources::read_resource(const std::string& name) {
  if (const auto found = texts_.find(name); found != texts_.end()) return found->second;
  return DirectoryResources(dirs_).read_resource(name);
}

Platform HeadlessPlatform::platform() {
  assert(files_ != nullptr && "HeadlessPlatform made without a file system");
  return Platform{screen, keys, clock, speaker, printer, resources, *files_};
}

}  // namespace kithly::platform
