#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What terminals send for the keys of the PC keyboard, key by key: the program's key code
// for each key the terminal library names, for each function key number, for each typed
// character and for each escape sequence.
namespace kithly::platform {

// Keys the terminal library recognises by itself, by their meaning; the driver maps the
// library's own numbers to these.
enum class TermKey {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  backspace,
  back_tab,
  keypad_enter,
  keypad_plus,
  keypad_minus,
  keypad_star,
  keypad_slash,
  keypad_centre,
  function,  // with its number, 1-12
};

// Modifier bits, numbered as xterm's modifier parameter less one.
inline constexpr int kShiftBit = 1;
inline constexpr int kAltBit = 2;
inline constexpr int kCtrlBit = 4;

// The program's key for a terminal key held with modifiers. With more than one modifier
// the PC's order decides: Alt over Ctrl over Shift. Combinations the PC keyboard has no
// code for (Ctrl-Up, Alt-Left, F13) give key::kUnknown; Shift alone on a cursor key is
// the key itself.
int key_for(TermKey key, int modifiers = 0, int function_number = 0);

// How the terminal numbers function keys held with modifiers.
enum class FunctionKeyLayout {
  // xterm and its kind: 13-24 Shift, 25-36 Ctrl, 37-48 Ctrl-Shift, 49-60 Alt, 61-63 Alt-Shift.
  xterm,
  // The Linux console and rxvt: 13-22 are Shift-F3 to Shift-F12 (Shift-F1 and Shift-F2
  // send what F11 and F12 send), 23-34 Ctrl-F1 to Ctrl-F12.
  vt220,
};
FunctionKeyLayout layout_for_term(std::string_view term);

// The key for the terminal library's function key number n (1 and up).
int key_for_function(int n, FunctionKeyLayout layout);

// Terminfo's extended key names with a modifier digit (kLFT5 is Ctrl-Left, kHOM3 Alt-Home)
// and the keypad names (kpADD ...): the names the driver looks up, and the key for each.
const std::vector<std::string>& extended_key_names();
std::optional<int> key_for_extended_name(std::string_view name);

// Terminfo's names for the keys of the keypad's digit block and its point (ka1 ... kc3,
// kpZRO, kpDOT ...). What such a key means depends on what the terminal sends for it: in
// application keypad mode ESC O p ... ESC O y and ESC O n are the digits and the point, so
// the driver gives each the key its sequence decodes to.
const std::vector<std::string>& keypad_sequence_names();

// The key a single character typed on its own stands for.
int key_for_char(char32_t c);

// Esc followed by a character: the Alt keys the PC has a code for, else kUnknown.
int key_for_alt_char(char32_t c);

// A whole sequence without its ESC [ (or ESC O): "1;5D" is Ctrl-Left; kUnknown when the
// sequence names no key the PC has.
int key_for_csi(std::string_view body);
int key_for_ss3(std::string_view body);

}  // namespace kithly::platform
