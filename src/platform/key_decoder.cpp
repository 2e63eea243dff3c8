/*
 * A state machine turns timed characters into key codes, which wait in keys_ until take removes
 * them in order. feed_char leads from ground through escape into csi, ss3 or csi_bracket, gathers
 * bytes in sequence_ and goes back to ground once the sequence is decided. Both feed functions
 * first call elapse with their own time, so an Esc that waited too long is settled before newer
 * input is looked at; times must therefore not run backwards.
 */
#include "platform/key_decoder.h"

#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

constexpr char32_t kEscByte = 0x1B;
constexpr std::size_t kLongestSequence = 32;

// Esc followed by a key the library decoded: only function keys have Alt codes.
int alt_key(int key) {
  // Whatever modifier the key had is replaced: Esc then Shift-F3 matches at n = 3 and gives
  // Alt-F3.
  for (int n = 1; n <= 12; ++n) {
    if (key == key::f(n) || key == key::shift_f(n) || key == key::ctrl_f(n) ||
        key == key::alt_f(n)) {
      return key::alt_f(n);
    }
  }
  return key::kUnknown;
}

}  // namespace

const std::vector<std::string>& fallback_sequences() {
  static const std::vector<std::string> sequences = [] {
    std::vector<std::string> out = {"\x1b[1~", "\x1b[4~", "\x1b[7~", "\x1b[8~", "\x1b[H",
                                    "\x1b[F",  "\x1bOH",  "\x1bOF",  "\x1b[Z",  "\x1bOj",
                                    "\x1bOk",  "\x1bOm",  "\x1bOo",  "\x1bOM",  "\x1bOn",
                                    "\x1bOX",  "\x1bOP",  "\x1bOQ",  "\x1bOR",  "\x1bOS",
                                    "\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E"};
    // Runs from Esc O p for '0' to Esc O y for '9'.
    for (char d = '0'; d <= '9'; ++d) out.push_back(std::string("\x1bO") + char('p' + (d - '0')));
    for (int m = 2; m <= 8; ++m) {
      const std::string mod = std::to_string(m);
      for (const char* letter : {"A", "B", "C", "D", "H", "F", "P", "Q", "R", "S"}) {
        out.push_back("\x1b[1;" + mod + letter);
      }
      for (int n : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) {
        out.push_back("\x1b[" + std::to_string(n) + ";" + mod + "~");
      }
    }
    for (const char* s :
         {"\x1b[13;5u", "\x1b[27;5;13~", "\x1b[13;2u", "\x1b[27;2;13~", "\x1b[9;2u", "\x1b[27;2;9~",
          "\x1b[127;5u", "\x1b[27;5;127~", "\x1b[8;5u", "\x1b[27;5;8~"}) {
      out.emplace_back(s);
    }
    return out;
  }();
  return sequences;
}

std::optional<int> decode_sequence(std::string_view bytes) {
  KeyDecoder decoder;
  // The bytes all carry time 0, so no gap opens between them; the elapse below settles an ending
  // left open, which is how a lone Esc byte gives kEsc. Text such as "ab" leaves a second key
  // queued and gives nullopt.
  for (char byte : bytes) decoder.feed_char(static_cast<unsigned char>(byte), 0);
  decoder.elapse(1'000'000);
  const std::optional<int> first = decoder.take();
  if (!first || decoder.has_key()) return std::nullopt;
  return first;
}

void KeyDecoder::reset() {
  state_ = State::ground;
  sequence_.clear();
}

// The input stopped in the middle: Esc alone is the Esc key, Esc O is Alt-O, anything
// longer is a sequence we do not know.
void KeyDecoder::finish_partial() {
  switch (state_) {
    case State::ground:
      break;
    case State::escape:
      emit(key::kEsc);
      break;
    case State::ss3:
      emit(sequence_.empty() ? key::alt('O') : key::kUnknown);
      break;
    case State::csi:
    case State::csi_bracket:
      emit(key::kUnknown);
      break;
  }
  reset();
}

void KeyDecoder::elapse(long long now_ms) {
  // With a gap of 10, an Esc read at 100 is settled at 110, not at 109: the same moment that
  // deadline reports.
  if (state_ != State::ground && now_ms - last_ms_ >= gap_ms_) finish_partial();
}

std::optional<long long> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return last_ms_ + gap_ms_;
}

std::optional<int> KeyDecoder::take() {
  if (keys_.empty()) return std::nullopt;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::feed_key(int key, long long at_ms) {
  elapse(at_ms);
  if (state_ == State::escape) {
    // Clearing first drops the pending Esc without emitting kEsc, since it becomes part of the Alt
    // key.
    reset();
    emit(alt_key(key));
    return;
  }
  // Whatever was unfinished is queued ahead of this key: a pending Esc [ gives kUnknown first,
  // while in ground nothing is added.
  finish_partial();
  emit(key);
}

void KeyDecoder::feed_char(char32_t c, long long at_ms) {
  elapse(at_ms);
  // Each character restarts the gap, so a long sequence needs only neighbouring bytes close
  // together, not all of them close to the Esc.
  last_ms_ = at_ms;
  switch (state_) {
    case State::ground:
      if (c == kEscByte) {
        state_ = State::escape;
      } else {
        emit(key_for_char(c));
      }
      return;
    case State::escape:
      if (c == '[') {
        state_ = State::csi;
      } else if (c == 'O') {
        state_ = State::ss3;
      } else if (c == kEscByte) {
        emit(key::kEsc);  // the first Esc was alone; the second may start a sequence
      } else {
        reset();
        emit(key_for_alt_char(c));
      }
      return;
    case State::csi:
      continue_csi(c);
      return;
    case State::ss3:
      continue_ss3(c);
      return;
    case State::csi_bracket:
      reset();
      emit(c >= 'A' && c <= 'E' ? key::f(static_cast<int>(c - 'A') + 1) : key::kUnknown);
      return;
  }
}

void KeyDecoder::continue_csi(char32_t c) {
  if (sequence_.empty() && c == '[') {
    state_ = State::csi_bracket;
    return;
  }
  if (c < 0x20 || c > 0x7E) {
    // Not part of any sequence: the sequence is broken off, the character counts.
    reset();
    // Queued before the character is fed again, to keep the order. The state is ground by now, so
    // the call goes no deeper, and an Esc here can start a new sequence.
    emit(key::kUnknown);
    feed_char(c, last_ms_);
    return;
  }
  sequence_ += static_cast<char>(c);
  // rxvt ends its Shift sequences with '$', which is otherwise an intermediate byte.
  if ((c >= 0x40 && c <= 0x7E) || c == '$') {
    const bool private_form =
        sequence_[0] == '?' || sequence_[0] == '<' || sequence_[0] == '>' || sequence_[0] == '=';
    const int key = private_form ? key::kUnknown : key_for_csi(sequence_);
    reset();
    emit(key);
    return;
  }
  // Without a final byte the 32nd one ends the sequence as a single kUnknown; what follows counts
  // as typed characters.
  if (sequence_.size() >= kLongestSequence) {
    reset();
    emit(key::kUnknown);
  }
}

void KeyDecoder::continue_ss3(char32_t c) {
  if (c < 0x20 || c > 0x7E) {
    reset();
    emit(key::kUnknown);
    feed_char(c, last_ms_);
    return;
  }
  sequence_ += static_cast<char>(c);
  // Digits and semicolons are parameters and keep the sequence open: Esc O 5 P looks up "5P".
  if ((c >= '0' && c <= '9') || c == ';') {
    if (sequence_.size() >= kLongestSequence) {
      reset();
      emit(key::kUnknown);
    }
    return;
  }
  const int key = key_for_ss3(sequence_);
  reset();
  emit(key);
}

}  // namespace kithly::platform
