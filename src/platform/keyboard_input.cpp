/*
 * Input passes through two stages: characters_ joins bytes into characters, and decoder_ joins
 * characters into keys, which take hands out or drops. Each stage has its own time limit, and the
 * first is emptied into the second before a ready-made key goes in, so keys come out in the order
 * typed.
 */
#include "platform/keyboard_input.h"

#include <vector>

#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

// A terminal sends the bytes of one character together; an unfinished one is given up
// after this.
constexpr long long kCharacterGapMs = 100;

bool leaves_program(int key) {
  return key == key::kF4 || key == key::kEsc || key == key::ctrl('C');
}

}  // namespace

void KeyboardInput::pass_on(const std::vector<std::optional<char32_t>>& characters,
                            long long at_ms) {
  for (const std::optional<char32_t>& c : characters) {
    if (c) {
      decoder_.feed_char(*c, at_ms);
    } else {
      // A character that could not be read counts as a key, so an Esc waiting before it is used up
      // with it.
      decoder_.feed_key(key::kUnknown, at_ms);
    }
  }
}

void KeyboardInput::feed_byte(std::uint8_t byte, long long at_ms) {
  elapse(at_ms);
  // Checked before feed, so only the first byte of a character sets the time: the limit runs from
  // there, not from the latest byte.
  if (!characters_.unfinished()) character_started_ms_ = at_ms;
  std::vector<std::optional<char32_t>> characters;
  characters_.feed(byte, characters);
  pass_on(characters, at_ms);
}

void KeyboardInput::feed_key(int key, long long at_ms) {
  elapse(at_ms);
  std::vector<std::optional<char32_t>> characters;
  characters_.give_up(characters);
  pass_on(characters, at_ms);
  decoder_.feed_key(key, at_ms);
}

void KeyboardInput::elapse(long long now_ms) {
  if (characters_.unfinished() && now_ms - character_started_ms_ >= kCharacterGapMs) {
    std::vector<std::optional<char32_t>> characters;
    characters_.give_up(characters);
    pass_on(characters, now_ms);
  }
  decoder_.elapse(now_ms);
}

std::optional<long long> KeyboardInput::deadline() const {
  std::optional<long long> when = decoder_.deadline();
  if (characters_.unfinished()) {
    const long long character_ends = character_started_ms_ + kCharacterGapMs;
    if (!when || character_ends < *when) when = character_ends;
  }
  return when;
}

std::optional<int> KeyboardInput::take() {
  // While too small, keys are discarded until one leaves the program or the queue is empty.
  // ending_ is not cleared again, so later calls give kTerminate without reading the queue.
  while (!ending_) {
    const std::optional<int> key = decoder_.take();
    if (!key || !too_small_) return key;
    ending_ = leaves_program(*key);
  }
  return key::kTerminate;
}

}  // namespace kithly::platform
