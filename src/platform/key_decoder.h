#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_keys.h"

// Terminal input turned into the program's key codes (key_codes.h). Pure: the terminal
// driver hands over what it reads and when, so every decision, including Esc alone
// against Esc starting a key sequence, can be tested with bytes and times.
namespace kithly::platform {

// Sequences terminals send that their terminfo entry may not name (Home and End variants,
// the application keypad, keys with xterm's modifier parameter, screen's function keys).
// The driver defines each one the library does not know; decode_sequence gives its key.
const std::vector<std::string>& fallback_sequences();
// The key a whole sequence stands for, when it is exactly one key.
std::optional<int> decode_sequence(std::string_view bytes);

// Turns characters and keys read from the terminal, with the time each was read, into
// key codes. Esc followed at once (within the gap) by more input starts a sequence or an
// Alt key; Esc with nothing after it for the gap is the Esc key.
class KeyDecoder {
 public:
  explicit KeyDecoder(int gap_ms = 10) : gap_ms_(gap_ms) {}

  // A character as the terminal library gave it (a byte of a sequence it did not know,
  // or a typed character).
  void feed_char(char32_t c, long long at_ms);
  // A key already decoded from the library's own key number.
  void feed_key(int key, long long at_ms);
  // No input came until now_ms: an unfinished Esc or sequence is decided.
  void elapse(long long now_ms);

  // When elapse must be called if nothing else comes; nullopt when nothing is unfinished.
  std::optional<long long> deadline() const;
  std::optional<int> take();
  bool has_key() const { return !keys_.empty(); }

 private:
  enum class State { ground, escape, csi, ss3, csi_bracket };
  void finish_partial();
  void reset();
  void emit(int key) { keys_.push_back(key); }
  void continue_csi(char32_t c);
  void continue_ss3(char32_t c);

  int gap_ms_;
  State state_ = State::ground;
  long long last_ms_ = 0;
  std::string sequence_;  // the bytes after ESC [ or ESC O
  std::deque<int> keys_;
};

}  // namespace kithly::platform
