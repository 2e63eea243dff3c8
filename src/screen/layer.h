#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/grid.h"
#include "screen/window.h"

// The screen layer's state for the whole run: the cells on the screen, the stack of open
// windows, and what is global to every screen (forced colour, insert mode, last key, help
// file, the procedures' cursor).
namespace kithly::screen {

class Layer {
 public:
  explicit Layer(const platform::Platform& platform);

  platform::Platform& platform() { return platform_; }
  CellGrid& cells() { return cells_; }

  // Windows, innermost last.
  Window& open(ScreenDef def);
  // Closes the window and every window opened after it, putting back what they covered.
  void close(int id);
  Window* top() { return windows_.empty() ? nullptr : windows_.back().get(); }
  // The top window, or a stop of the program with "NO OPEN SCREEN".
  Window& current();

  // Shows the cells and the cursor: the field's cursor while a field is edited, else the
  // one the procedure placed.
  void flush();
  // Takes the next key; the terminal going away ends the program.
  int read_key();
  std::optional<int> peek_key();
  bool wait_for_key(int hundredths);
  void tone(int hertz, int milliseconds);
  void alert_tone(int hertz, int milliseconds);
  int this_year();

  std::optional<std::uint8_t> forced;
  bool insert_mode = true;
  int last_key = 0;
  std::string help_file;
  std::string help_topic;  // of the top window; kept for the windows below while it is open
  platform::Cursor cursor{platform::CursorShape::hidden, 1, 1};
  std::optional<platform::Cursor> editing_cursor;

  static constexpr std::size_t kMaxWindows = 64;

 private:
  platform::Platform platform_;  // the references to the machine's parts
  CellGrid cells_;
  std::vector<std::unique_ptr<Window>> windows_;
  int next_id_ = 1;
};

// The layer of this run, set up by install() at program start (and by each test).
void install(const platform::Platform& platform);
Layer& layer();

// Stops the program with a run-time error: the message in a box, a key, then the end with
// kStoppedExitCode.
[[noreturn]] void halt(const std::string& error);

}  // namespace kithly::screen
