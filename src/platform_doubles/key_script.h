#pragma once

#include <string>
#include <string_view>
#include <vector>

// The notation in which tests write what the user types.
//
// A script is a sequence of items separated by blanks:
//   - key names: Esc Enter Backspace Tab Shift-Tab Space Home End Up Down Left Right PgUp
//     PgDn Ins Del Pad* Pad- Pad+ PadEnter F1..F12, and with a modifier Shift-F1, Ctrl-F1,
//     Alt-F1, Ctrl-A..Ctrl-Z, Alt-A..Alt-Z, Alt-0..Alt-9, Alt-- Alt-= Ctrl-Enter
//     Ctrl-Backspace Ctrl-PrtSc Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn Ctrl-Left Ctrl-Right
//     Ctrl-[ Ctrl-\ Ctrl-] Ctrl-2 Ctrl-6 Ctrl--. Names ignore case; S-, C- and A- are short
//     for Shift-, Ctrl- and Alt- (S-F1, C-PgDn).
//   - 'text' in apostrophes: each character typed as a key, blanks included; '' inside
//     stands for one apostrophe. The text is UTF-8; a character code page 437 does not
//     have is typed as key::kUnknown, as the terminal keyboard reports it.
//   - #N: the key code N itself (#0, #2058).
//   - Unknown, Terminate: key::kUnknown and key::kTerminate.
//   - Wait:N: the user types nothing for N hundredths of a second after the program has
//     taken the previous key; the next key arrives then.
// Example: "F10 'Smith' Tab Wait:60 Ctrl-PgDn S-F1 Esc".
namespace kithly::platform {

struct ScriptedKey {
  int code = 0;
  int pause_hundredths = 0;  // time without keys before this key arrives
  bool operator==(const ScriptedKey&) const = default;
};

struct KeyScript {
  std::vector<ScriptedKey> keys;
  std::string error;  // empty when the whole script was understood
  bool ok() const { return error.empty(); }
};

KeyScript parse_key_script(std::string_view script);

// The script notation of one key code: its name, a quoted character, or #N.
std::string key_name(int code);

}  // namespace kithly::platform
