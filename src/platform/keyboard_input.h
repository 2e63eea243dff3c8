#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/character_reader.h"
#include "platform/key_decoder.h"

// The keyboard glue: what the terminal library reads (bytes, and the keys it recognised by
// itself), with the time each was read, turned into the program's keys. Pure, so that any
// input whatever can be tried on it: nothing typed ends the program, except the keys that
// leave it while the terminal is too small to show the screen.
namespace kithly::platform {

class KeyboardInput {
 public:
  explicit KeyboardInput(Charset charset) : characters_(charset) {}

  void feed_byte(std::uint8_t byte, long long at_ms);
  // A key the library decoded, as a key code (key_codes.h).
  void feed_key(int key, long long at_ms);
  // No input came until now_ms: an unfinished character, Esc or sequence is decided.
  void elapse(long long now_ms);
  // When elapse must be called if nothing else comes; nullopt when nothing is unfinished.
  std::optional<long long> deadline() const;

  // While the terminal is too small to show the screen, keys are dropped, except F4, Esc
  // and Ctrl-C, which end the program: from then on take gives key::kTerminate.
  void set_too_small(bool too_small) { too_small_ = too_small; }
  std::optional<int> take();
  bool ending() const { return ending_; }

 private:
  void pass_on(const std::vector<std::optional<char32_t>>& characters, long long at_ms);

  CharacterReader characters_;
  long long character_started_ms_ = 0;
  KeyDecoder decoder_;
  bool too_small_ = false;
  bool ending_ = false;
};

}  // namespace kithly::platform
