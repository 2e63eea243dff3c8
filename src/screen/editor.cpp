#include "screen/editor.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace kithly::screen {
namespace {

bool is_lower(unsigned char c) {
  return c >= 'a' && c <= 'z';
}
bool is_upper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

// original_ is copied from text_, not from the moved-from parameter, so text_ has to be declared
// before it in the class.
Editor::Editor(std::string text, EditRules rules, bool insert)
    : text_(std::move(text)), original_(text_), rules_(std::move(rules)), insert_(insert) {}

int Editor::last_filled() const {
  for (int s = count() - 1; s >= 0; --s)
    if (at(s) != ' ') return s;
  return -1;
}

// The first match is the nearest one only while positions ascend. Past the last position it
// settles on the last slot.
int Editor::slot_at_or_after(int position) const {
  for (int s = 0; s < count(); ++s)
    if (rules_.positions[s] >= position) return s;
  return count() - 1;
}

Editor::Result Editor::key(int code) {
  if (count() == 0) return Result::refused;
  const Result result = use(code);
  if (result == Result::edited) untouched_ = !changed() && slot_ == 0 && code == key::kEsc;
  return result;
}

Editor::Result Editor::use(int code) {
  if (code >= 32 && code <= 255) return type(static_cast<unsigned char>(code));
  switch (code) {
    case key::kEnter:
    case key::kDown:
    case key::kCtrlEnter:
      return Result::forward;
    case key::kEsc:
      if (!changed()) return Result::back;
      text_ = original_;
      slot_ = 0;
      return Result::edited;
    case key::kUp:
      text_ = original_;
      return Result::back;
    case key::kLeft:
      if (slot_ == 0) return Result::refused;
      --slot_;
      return Result::edited;
    case key::kRight:
      return advance_to(slot_ + 1);
    case key::kHome:
      slot_ = 0;
      return Result::edited;
    case key::kEnd:
      slot_ = std::min(last_filled() + 1, count() - 1);
      return Result::edited;
    case key::kTab:
      return tab();
    case key::kShiftTab:
      return back_tab();
    case key::kCtrlLeft:
      return word_left();
    case key::kCtrlRight:
      return word_right();
    case key::kBackspace:
      if (slot_ == 0) return Result::refused;
      remove(--slot_);
      return Result::edited;
    case key::kDel:
      remove(slot_);
      return Result::edited;
    case key::kIns:
      insert_ = !insert_;
      return Result::edited;
    case key::kCtrlHome:
      for (int s = 0; s < count(); ++s) at(s) = ' ';
      slot_ = 0;
      return Result::edited;
    case key::kCtrlEnd:
      for (int s = slot_; s < count(); ++s) at(s) = ' ';
      return Result::edited;
    case key::kCtrlBackslash:
      return toggle_case();
    default:
      return Result::refused;
  }
}

Editor::Result Editor::type(unsigned char c) {
  if (rules_.accepts ? !rules_.accepts(c) : c < 32) return Result::refused;
  if (rules_.upper && is_lower(c)) c = static_cast<unsigned char>(c - 'a' + 'A');
  if (rules_.typing_replaces && untouched_ && slot_ == 0) {
    for (int s = 0; s < count(); ++s) at(s) = ' ';
  }
  if (insert_) {
    if (at(count() - 1) != ' ') return Result::refused;
    for (int s = count() - 1; s > slot_; --s) at(s) = at(s - 1);
  }
  at(slot_) = static_cast<char>(c);
  if (slot_ == count() - 1) return rules_.auto_advance ? Result::forward : Result::edited;
  ++slot_;
  return Result::edited;
}

Editor::Result Editor::advance_to(int slot) {
  if (slot >= count()) return rules_.auto_advance ? Result::forward : Result::refused;
  slot_ = slot;
  return Result::edited;
}

Editor::Result Editor::tab() {
  // Tab stops lie every 8 positions: from position 3 to 8, and from 8 to 16.
  int target = (cursor() / 8 + 1) * 8;
  if (target >= static_cast<int>(text_.size()) || target > rules_.positions.back()) {
    if (rules_.auto_advance) return Result::forward;
    if (slot_ == count() - 1) return Result::refused;
    slot_ = count() - 1;
    return Result::edited;
  }
  slot_ = slot_at_or_after(target);
  return Result::edited;
}

Editor::Result Editor::back_tab() {
  if (slot_ == 0) return Result::refused;
  // Subtracting 1 first makes a cursor already on a tab stop go to the one before: 8 goes to 0,
  // while 11 goes to 8.
  int target = (cursor() - 1) / 8 * 8;
  int s = slot_ - 1;
  while (s > 0 && rules_.positions[s] > target) --s;
  slot_ = s;
  return Result::edited;
}

Editor::Result Editor::word_left() {
  if (slot_ == 0) return Result::refused;
  // Skips blanks leftwards, then runs to the start of that word. In "AB CD", slot 4 goes to 3, and
  // slot 3 goes to 0.
  int s = slot_ - 1;
  while (s > 0 && at(s) == ' ') --s;
  while (s > 0 && at(s - 1) != ' ') --s;
  slot_ = s;
  return Result::edited;
}

Editor::Result Editor::word_right() {
  int s = slot_;
  while (s < count() && at(s) != ' ') ++s;
  while (s < count() && at(s) == ' ') ++s;
  // With no further word the target is the slot behind the last filled one; if that is not ahead
  // of the cursor, the key is refused.
  if (s >= count()) s = std::min(last_filled() + 1, count() - 1);
  if (s <= slot_) return Result::refused;
  slot_ = s;
  return Result::edited;
}

void Editor::remove(int slot) {
  // Closes the gap by moving later slots one to the left and blanks the last one.
  for (int s = slot; s < count() - 1; ++s) at(s) = at(s + 1);
  at(count() - 1) = ' ';
}

Editor::Result Editor::toggle_case() {
  if (rules_.upper) return Result::refused;
  // Both tests use this copy, so a letter just raised to upper case is not lowered again. The
  // cursor then steps on, and repeated presses work along a word.
  unsigned char c = static_cast<unsigned char>(at(slot_));
  if (is_lower(c)) at(slot_) = static_cast<char>(c - 'a' + 'A');
  if (is_upper(c)) at(slot_) = static_cast<char>(c - 'A' + 'a');
  if (slot_ < count() - 1) ++slot_;
  return Result::edited;
}

}  // namespace kithly::screen
