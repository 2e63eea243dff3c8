#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform_doubles/key_script.h"

// The platform for tests: keys from a script, a virtual clock, and everything the program
// shows, plays and prints kept for the test to look at. Nothing touches the terminal, the
// sound device or the real clock.
namespace kithly::platform {

// Thrown by read_key when the program waits for a key and the script has none left (and
// no step is left to feed more). It unwinds the program's session back to the test.
class ScriptEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "the key script has ended"; }
};

// A clock that stands still until the program waits, plays a tone or the test moves it.
// It starts at 1 January 2000, 09:00:00.00. Passing midnight moves to the next day.
class VirtualClock : public Clock {
 public:
  VirtualClock();
  void set(CivilDate date, int hundredths_of_day);
  void advance(int milliseconds);
  // Milliseconds the program has spent waiting and playing tones since the clock was made;
  // setting the date and time does not change it.
  long long elapsed_milliseconds() const { return elapsed_ms_; }

  CivilDate today() override;
  int hundredths_of_day() override;
  long long steady_milliseconds() override { return elapsed_ms_; }

 private:
  int day_number_;  // days since 1 January 1970
  int ms_of_day_;
  long long elapsed_ms_ = 0;
};

// Keys from scripts in the notation of key_script.h. Reading a key takes no time; the
// clock only moves for a key's Wait: pause and in wait_for_key.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  // Adds the script's keys to the end of the queue. A script that is not understood adds
  // nothing and returns false; script_error() says why.
  [[nodiscard]] bool type(std::string_view script);
  void press(int code, int pause_hundredths = 0);
  // A step run when the program waits for a key and the queue is empty: it can look at
  // the screen and type more keys. Steps run in the order given, one per time the keys
  // run out; when none is left, read_key throws ScriptEnded.
  void then(std::function<void()> step);

  const std::string& script_error() const { return script_error_; }
  std::size_t keys_left() const { return queue_.size(); }
  std::size_t steps_left() const { return steps_.size(); }
  // Drops the steps that have not run, so that none of them runs later.
  void drop_steps() { steps_.clear(); }
  int keys_read() const { return keys_read_; }

  // Takes the next key, waiting out its pause on the clock; runs the next step when the
  // queue is empty; throws ScriptEnded when there is nothing more.
  int read_key() override;
  // The next key when it has arrived (its pause is over).
  std::optional<int> peek_key() override;
  // True at once when a key has arrived; otherwise the clock moves on to the next key's
  // arrival when that is within the time (true), or by the whole time (false). Steps are
  // not run here: only a program that waits for a key without a time limit asks for more.
  bool wait_for_key(int hundredths) override;

 private:
  struct Queued {
    int code;
    int pause_ms;
  };
  void push(int code, int pause_ms);
  void front_becomes_next();

  VirtualClock& clock_;
  std::deque<Queued> queue_;
  long long front_arrives_ms_ = 0;  // on the clock's elapsed time
  std::deque<std::function<void()>> steps_;
  std::string script_error_;
  int keys_read_ = 0;
};

// The screen as the program last showed it.
class ScreenCapture : public Display {
 public:
  ScreenCapture();
  void show(const CellGrid& cells, const Cursor& cursor) override;

  // Row r (1-25) as 80 characters of UTF-8, code page 437 mapped through the table.
  std::string row_text(int row) const;
  // The 25 rows joined with newlines.
  std::string text() const;
  // Columns `col` .. `col + width - 1` of a row, as UTF-8.
  std::string text_at(int row, int col, int width) const;
  Cell cell(int row, int col) const;  // 1-based
  std::uint8_t attr(int row, int col) const { return cell(row, col).attr; }
  const CellGrid& cells() const { return cells_; }
  const Cursor& cursor() const { return cursor_; }
  int shows() const { return shows_; }

 private:
  CellGrid cells_;
  Cursor cursor_;
  int shows_ = 0;
};

struct Tone {
  int hertz = 0;
  int milliseconds = 0;
  bool operator==(const Tone&) const = default;
};

// Keeps the tones played; a tone moves the clock on by its length, an alert tone does not
// and is dropped while a tone sounds on the clock.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
  void tone(int hertz, int milliseconds) override;
  void alert_tone(int hertz, int milliseconds) override;
  const std::vector<Tone>& tones() const { return tones_; }
  void clear() { tones_.clear(); }

 private:
  VirtualClock& clock_;
  std::vector<Tone> tones_;
  long long sounding_until_ms_ = 0;  // on the clock's elapsed time
};

struct PrintedJob {
  std::string bytes;
  bool finished = false;
  bool given_up = false;
};

// Keeps the bytes of each print job. While offline, acquiring fails and the writes of
// open jobs fail, with the message given. With a limit, writes take that many more bytes
// and then fail as a full disk does, with the message given, until set_online(); or, as a
// print command that has ended, fail for good.
class CapturingPrinter : public Printer {
 public:
  CapturingPrinter() = default;
  // With the clock, the printer can be made slow.
  explicit CapturingPrinter(VirtualClock& clock) : clock_(&clock) {}

  std::unique_ptr<PrintJob> acquire(std::string& error) override;

  void set_offline(std::string message) { offline_ = std::move(message); }
  void set_online() {
    offline_.reset();
    room_.reset();
  }
  void fill_after(std::size_t bytes, std::string message) {
    room_ = bytes;
    full_ = std::move(message);
  }
  // Takes that many more bytes, then the job has ended: every write fails with the message.
  void end_after(std::size_t bytes, std::string message) {
    fill_after(bytes, std::move(message));
    ends_ = true;
  }
  // A slow printer: a write given a while takes `bytes` for every `milliseconds` of it (at
  // least once), and the clock moves on by the time taken. Only with the clock.
  void take_slowly(std::size_t bytes, int milliseconds) {
    slow_bytes_ = bytes;
    slow_ms_ = milliseconds;
  }
  // Like a file, a job given up is cut back to nothing; like a device (the default), what
  // it was sent stays.
  void set_takes_back(bool takes_back) { takes_back_ = takes_back; }
  const std::vector<PrintedJob>& jobs() const { return jobs_; }
  // All bytes of all jobs, in order.
  std::string all_bytes() const;

 private:
  class Job;
  std::vector<PrintedJob> jobs_;
  std::optional<std::string> offline_;
  std::optional<std::size_t> room_;
  std::string full_;
  bool ends_ = false;
  bool takes_back_ = false;
  VirtualClock* clock_ = nullptr;
  std::size_t slow_bytes_ = 0;  // 0: as fast as the program sends
  int slow_ms_ = 0;
};

// Resources given by the test, then files of the directories added, in order.
class HeadlessResources : public Resources {
 public:
  void add(const std::string& name, std::string content) { texts_[name] = std::move(content); }
  void add_directory(std::filesystem::path directory) { dirs_.push_back(std::move(directory)); }
  std::optional<std::string> read_resource(const std::string& name) override;

 private:
  std::map<std::string, std::string> texts_;
  std::vector<std::filesystem::path> dirs_;
};

// All the headless parts together. The file system is the test's: pass the one the
// session should use.
class HeadlessPlatform {
 public:
  // Without a file system: for tests of the other parts only; platform() must not be used.
  HeadlessPlatform() = default;
  explicit HeadlessPlatform(FileSystem& files) : files_(&files) {}
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform platform();

  // Short forms for the things tests use most.
  [[nodiscard]] bool type(std::string_view script) { return keys.type(script); }
  std::string row_text(int row) const { return screen.row_text(row); }
  Cell cell(int row, int col) const { return screen.cell(row, col); }

  VirtualClock clock;
  ScriptedKeyboard keys{clock};
  ScreenCapture screen;
  RecordingSpeaker speaker{clock};
  CapturingPrinter printer{clock};
  HeadlessResources resources;

 private:
  FileSystem* files_ = nullptr;
};

}  // namespace kithly::platform
