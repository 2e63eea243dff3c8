#pragma once

#include <deque>
#include <optional>
#include <unordered_map>

#include "platform/keyboard_input.h"
#include "platform/platform.h"
#include "platform/terminal_display.h"

// The keyboard of a real terminal: what ncursesw reads, decoded into the program's keys.
namespace kithly::platform {

class TerminalKeyboard : public Keyboard {
 public:
  // The display must be open; the keys terminals send without naming them in terminfo
  // are made known to the library here.
  explicit TerminalKeyboard(TerminalDisplay& display);

  // Keys typed while the terminal is too small to show the screen are dropped, but F4, Esc
  // and Ctrl-C then end the program; bytes that make no character are the unknown key.
  // Once a stop was asked for (SIGTERM, SIGHUP, SIGINT, or those keys) or the terminal hung
  // up (its input ended or failed), every call gives key::kTerminate.
  int read_key() override;
  std::optional<int> peek_key() override;
  bool wait_for_key(int hundredths) override;

 private:
  // Reads what has come, waiting at most `wait_ms` (forever when negative) for a key.
  bool fill(long long wait_ms);
  // Takes everything the library has for us; how many bytes and keys that was.
  int read_available();
  // Standard input was reported readable and gave nothing: true when it has ended.
  bool input_ended();
  void take_decoded();

  TerminalDisplay& display_;
  KeyboardInput input_;
  FunctionKeyLayout layout_;
  std::unordered_map<int, int> library_keys_;  // the library's key number -> key code
  std::deque<int> ready_;
};

}  // namespace kithly::platform
