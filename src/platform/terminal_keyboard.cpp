#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

// ncursesw: only the terminal driver's .cpp files see it.
#include <curses.h>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/terminal_signals.h"

namespace kithly::platform {
namespace {

// Library key numbers of our own for the fallback sequences.
constexpr int kFirstPrivateKey = 0x1000;

// The steady clock keeps waits and deadlines right when the system time is changed.
long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct NamedLibraryKey {
  int number;
  TermKey key;
  int modifiers;
};

// Shifted keys have numbers of their own in curses, but key_for ignores Shift for these keys, so
// KEY_SLEFT ends up with the same code as KEY_LEFT.
const NamedLibraryKey kNamedLibraryKeys[] = {
    {KEY_UP, TermKey::up, 0},
    {KEY_DOWN, TermKey::down, 0},
    {KEY_LEFT, TermKey::left, 0},
    {KEY_RIGHT, TermKey::right, 0},
    {KEY_SLEFT, TermKey::left, kShiftBit},
    {KEY_SRIGHT, TermKey::right, kShiftBit},
    {KEY_HOME, TermKey::home, 0},
    {KEY_SHOME, TermKey::home, kShiftBit},
    {KEY_FIND, TermKey::home, 0},
    {KEY_A1, TermKey::home, 0},
    {KEY_END, TermKey::end, 0},
    {KEY_SEND, TermKey::end, kShiftBit},
    {KEY_SELECT, TermKey::end, 0},
    {KEY_C1, TermKey::end, 0},
    {KEY_PPAGE, TermKey::page_up, 0},
    {KEY_SPREVIOUS, TermKey::page_up, kShiftBit},
    {KEY_A3, TermKey::page_up, 0},
    {KEY_NPAGE, TermKey::page_down, 0},
    {KEY_SNEXT, TermKey::page_down, kShiftBit},
    {KEY_C3, TermKey::page_down, 0},
    {KEY_IC, TermKey::insert, 0},
    {KEY_SIC, TermKey::insert, kShiftBit},
    {KEY_DC, TermKey::del, 0},
    {KEY_SDC, TermKey::del, kShiftBit},
    {KEY_BACKSPACE, TermKey::backspace, 0},
    {KEY_BTAB, TermKey::back_tab, 0},
    {KEY_ENTER, TermKey::keypad_enter, 0},
    {KEY_B2, TermKey::keypad_centre, 0},
};

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalDisplay& display)
    : display_(display),
      input_(display.charset()),
      layout_(layout_for_term(std::getenv("TERM") ? std::getenv("TERM") : "")) {
  for (const NamedLibraryKey& named : kNamedLibraryKeys) {
    library_keys_[named.number] = key_for(named.key, named.modifiers);
  }
  for (int n = 1; n <= 63; ++n) library_keys_[KEY_F(n)] = key_for_function(n, layout_);
  for (const std::string& name : extended_key_names()) {
    const char* sequence = tigetstr(name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
    const int number = key_defined(sequence);
    if (number > 0) library_keys_[number] = *key_for_extended_name(name);
  }
  for (const std::string& name : keypad_sequence_names()) {
    const char* sequence = tigetstr(name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
    const int number = key_defined(sequence);
    const std::optional<int> key = decode_sequence(sequence);
    if (number > 0 && key && *key != key::kUnknown) library_keys_[number] = *key;
  }
  const std::vector<std::string>& fallbacks = fallback_sequences();
  for (std::size_t i = 0; i < fallbacks.size(); ++i) {
    if (key_defined(fallbacks[i].c_str()) != 0) continue;  // known already, or in the way
    const int number = kFirstPrivateKey + static_cast<int>(i);
    if (define_key(fallbacks[i].c_str(), number) == OK) {
      library_keys_[number] = decode_sequence(fallbacks[i]).value_or(key::kUnknown);
    }
  }
}

int TerminalKeyboard::read_key() {
  // A negative wait leaves fill no way to return false, so ready_ holds a key once the loop ends.
  while (!fill(-1)) {
  }
  const int key = ready_.front();
  ready_.pop_front();
  return key;
}

std::optional<int> TerminalKeyboard::peek_key() {
  // The key stays in ready_, so the next read_key returns it unless a stop comes first.
  if (!fill(0)) return std::nullopt;
  return ready_.front();
}

bool TerminalKeyboard::wait_for_key(int hundredths) {
  return fill(static_cast<long long>(hundredths) * 10);
}

bool TerminalKeyboard::fill(long long wait_ms) {
  // The end of the wait is fixed once, so going round the loop after a signal or a partial
  // sequence does not start the wait afresh.
  const long long until = wait_ms < 0 ? -1 : now_ms() + wait_ms;
  while (true) {
    if (terminal_signals::stop_requested() || input_.ending()) {
      // Replaces whatever was queued, so keys typed before the stop are dropped. read_key pops
      // this entry, and the next call puts it back.
      ready_.assign(1, key::kTerminate);
      return true;
    }
    read_available();
    // The bytes that have come are fed before input_ is told the time, and keys are taken last, so
    // a sequence whose rest has already arrived gets it before its deadline is judged.
    input_.elapse(now_ms());
    take_decoded();
    if (!ready_.empty()) return true;

    const long long now = now_ms();
    long long timeout = until < 0 ? -1 : std::max(0LL, until - now);
    // poll sleeps until the nearer of the caller's limit and the decoder's deadline: with 50 ms
    // left to wait and a deadline in 20 ms, it sleeps 20. With neither, the timeout stays -1 and
    // poll waits for input.
    if (const std::optional<long long> deadline = input_.deadline()) {
      const long long left = std::max(0LL, *deadline - now);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    // Tested after reading, so a wait of 0 still picks up what has come. While input_ has a
    // deadline pending the loop goes on, so even peek_key may wait briefly for an unfinished
    // sequence to be settled.
    if (until >= 0 && now >= until && !input_.deadline()) return false;

    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(timeout));
    // EINTR is just a signal arriving: the loop goes round and checks for a stop.
    if (ready < 0 && errno != EINTR) {
      terminal_signals::note_terminal_lost();
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      terminal_signals::note_terminal_lost();
    } else if (ready > 0 && (fds[0].revents & POLLIN) && read_available() == 0 && input_ended()) {
      // The order of the conditions matters: input_ended may take a byte from standard input
      // itself, so it is asked only after the library has found nothing.
      terminal_signals::note_terminal_lost();
    }
  }
}

// Bytes one at a time, so that the characters they make are ours to decode: a byte that
// makes none costs that byte only.
int TerminalKeyboard::read_available() {
  int count = 0;
  int c = 0;
  // wgetch does not block here, because the display set the window's timeout to 0; ERR means
  // nothing is left for now.
  while ((c = wgetch(stdscr)) != ERR) {
    ++count;
    const long long at = now_ms();
    if (c == KEY_RESIZE) {
      display_.resized();
    } else if (c >= 0 && c <= 0xFF) {
      input_.feed_byte(static_cast<std::uint8_t>(c), at);
    } else {
      // A library key without an entry becomes the unknown key instead of vanishing.
      const auto found = library_keys_.find(c);
      input_.feed_key(found == library_keys_.end() ? key::kUnknown : found->second, at);
    }
  }
  return count;
}

// Only a read that finds the end of the input (0 bytes) or fails with EIO is a hang-up;
// asked again first, so that bytes the library took meanwhile are not mistaken for one.
bool TerminalKeyboard::input_ended() {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  // Without this check the read below could block when nothing is there.
  if (poll(&fd, 1, 0) <= 0) return false;
  if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(fd.revents & POLLIN)) return false;
  unsigned char byte = 0;
  const ssize_t n = read(STDIN_FILENO, &byte, 1);
  // The byte read past the library is a real one, so it is fed to the decoder instead of being
  // lost.
  if (n == 1) input_.feed_byte(byte, now_ms());
  return n == 0 || (n < 0 && errno == EIO);
}

void TerminalKeyboard::take_decoded() {
  // Refreshed before keys are taken, since read_available may just have handled a resize.
  input_.set_too_small(display_.too_small());
  while (!input_.ending()) {
    const std::optional<int> key = input_.take();
    if (!key) return;
    ready_.push_back(*key);
  }
}

}  // namespace kithly::platform
