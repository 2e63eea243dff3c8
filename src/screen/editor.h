#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The editing of one entry field's text, key by key, apart from the screen: the text, the
// cursor among the positions that may be typed into, and what each key does to them.
namespace kithly::screen {

struct EditRules {
  std::vector<int> positions;                  // the text positions the cursor visits, ascending
  std::function<bool(unsigned char)> accepts;  // characters taken; empty: every printable one
  bool upper = false;
  bool auto_advance = false;
  // A character typed at the start, before any other key, replaces the whole text, so
  // that what was typed is all that is read back (a date typed over the one shown).
  bool typing_replaces = false;
};

class Editor {
 public:
  enum class Result {
    edited,   // the key was used; the field goes on
    refused,  // the key cannot be used here: error beep, nothing changed
    forward,  // the field completes forward
    back,     // the field is left backwards
  };

  Editor(std::string text, EditRules rules, bool insert);

  Result key(int code);

  const std::string& text() const { return text_; }
  // Position of the cursor in the text.
  int cursor() const { return slot_ < count() ? rules_.positions[slot_] : 0; }
  bool insert() const { return insert_; }
  bool changed() const { return text_ != original_; }

 private:
  int count() const { return static_cast<int>(rules_.positions.size()); }
  char& at(int slot) { return text_[rules_.positions[slot]]; }
  char at(int slot) const { return text_[rules_.positions[slot]]; }
  int last_filled() const;  // slot of the last non-blank character, -1 when none
  int slot_at_or_after(int position) const;
  Result use(int code);
  Result type(unsigned char c);
  Result advance_to(int slot);  // moves right, completing past the end with auto-advance
  Result tab();
  Result back_tab();
  Result word_left();
  Result word_right();
  void remove(int slot);
  Result toggle_case();

  std::string text_;
  std::string original_;
  EditRules rules_;
  bool insert_;
  int slot_ = 0;
  bool untouched_ = true;  // no key has been used since the text was the original
};

}  // namespace kithly::screen
