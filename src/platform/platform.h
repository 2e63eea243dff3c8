#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The seam between the program and the machine. Everything the runtime needs from the
// terminal, keyboard, clock, speaker, printer and help file comes through these
// interfaces; there is a real implementation and a headless one for tests.
namespace kithly::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One cell of the PC text screen: a code page 437 character and a colour attribute
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Row-major, row 1 column 1 first.
using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;

enum class CursorShape { hidden, insert, overwrite };

struct Cursor {
  CursorShape shape = CursorShape::hidden;
  int row = 1;  // 1-based
  int col = 1;
};

class Display {
 public:
  virtual ~Display() = default;
  // Makes the terminal show exactly these cells and this cursor.
  virtual void show(const CellGrid& cells, const Cursor& cursor) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Takes the next key code (key_codes.h), waiting as long as it takes.
  virtual int read_key() = 0;
  // The code of the key waiting in the type-ahead queue, without taking it.
  virtual std::optional<int> peek_key() = 0;
  // Waits until a key is waiting or the time has passed; true when a key is waiting.
  virtual bool wait_for_key(int hundredths) = 0;
};

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CivilDate&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The computer's local date.
  virtual CivilDate today() = 0;
  // Time of day in hundredths of a second since midnight.
  virtual int hundredths_of_day() = 0;
  // Milliseconds on a clock that only moves on, for telling how long since something; cheap
  // enough to ask often, unlike the local time.
  virtual long long steady_milliseconds() = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays a tone (frequency 0 = silence) and returns when its time is over.
  virtual void tone(int hertz, int milliseconds) = 0;
  // Starts a tone and returns at once, so that keys typed meanwhile are not held up; while
  // another tone is still sounding, nothing is played.
  virtual void alert_tone(int hertz, int milliseconds) = 0;
};

// What a destination took of the bytes it was given in a while.
struct Sent {
  std::size_t taken = 0;
  bool failed = false;  // error() says why; otherwise the time ran out first
};

// A printer destination held for the length of one report.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // Sends bytes; returns how many of them the destination took: all of them, or fewer
  // with error() set when it failed. Sending the rest goes on where it stopped.
  virtual std::size_t write(std::string_view bytes) = 0;
  // Sends what the destination takes within about `milliseconds`, so that the program can
  // look at the keyboard while a slow printer keeps it waiting. A destination that never
  // keeps it waiting takes everything it can at once.
  virtual Sent write_within(std::string_view bytes, int milliseconds) {
    (void)milliseconds;
    const std::size_t taken = write(bytes);
    return {taken, taken < bytes.size()};
  }
  // Waits up to `milliseconds` for the destination to take in what it was sent (a command
  // to read its input); true once it has, or once it never will (finish() then says why).
  virtual bool all_taken(int milliseconds) {
    (void)milliseconds;
    return true;
  }
  // True when the destination has gone for good (a command that ended): trying again
  // cannot reach it.
  virtual bool has_ended() const { return false; }
  // Releases the destination; false with error() set when that failed.
  virtual bool finish() = 0;
  virtual std::string error() const = 0;
  // True when give_up() takes back what this report sent (a file is cut back); what went
  // to a device or a command cannot be taken back.
  virtual bool can_take_back() const { return false; }
  // Ends the report unfinished and releases the destination.
  virtual void give_up() {}
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Acquires the destination; nullptr with `error` set when it cannot be reached.
  virtual std::unique_ptr<PrintJob> acquire(std::string& error) = 0;
  // Where the reports go, as the user would name it: a file, a device or |command.
  virtual std::string destination() const { return "the printer"; }
};

class Resources {
 public:
  virtual ~Resources() = default;
  // Contents of a read-only resource such as the help file, looked up beside the program
  // and then in its installed share folder; nullopt when not found.
  virtual std::optional<std::string> read_resource(const std::string& name) = 0;
};

class FileSystem;

// Everything one run of the program talks to.
struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Printer& printer;
  Resources& resources;
  FileSystem& files;
};

}  // namespace kithly::platform
