#include "platform/terminal_keys.h"

#include <charconv>

#include "base/code_page_437.h"
#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

bool is_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Callers check is_letter first; a character beyond ASCII could be cut to a different one by the
// cast.
char capital(char32_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The characters grouped here give the same codes as the control bytes 0x00, 0x1E and 0x1F do in
// key_for_char, so Ctrl-2 is one key whether the terminal reports it with modifiers or as a plain
// byte.
int ctrl_char(char32_t c) {
  if (is_letter(c)) return key::ctrl(capital(c));
  switch (c) {
    case '2':
    case '@':
    case ' ':
      return key::kCtrl2;
    case '6':
    case '^':
      return key::kCtrl6;
    case '-':
    case '_':
      return key::kCtrlMinus;
    case '[':
      return key::kCtrlLeftBracket;
    case '\\':
      return key::kCtrlBackslash;
    case ']':
      return key::kCtrlRightBracket;
    default:
      return key::kUnknown;
  }
}

// A character reported with modifiers (xterm's modifyOtherKeys and the CSI u form).
int key_for_modified_char(char32_t c, int modifiers) {
  const bool alt = modifiers & kAltBit;
  const bool ctrl = modifiers & kCtrlBit;
  const bool shift = modifiers & kShiftBit;
  // These four keys are settled before the general Alt and Ctrl rules. Otherwise Alt-Tab would
  // reach key_for_alt_char, which reads a tab as Shift-Tab, and Ctrl-Enter would reach ctrl_char,
  // which has no entry for 13.
  switch (c) {
    case 13:
      if (alt) return key::kUnknown;
      return ctrl ? key::kCtrlEnter : key::kEnter;
    case 9:
      if (alt || ctrl) return key::kUnknown;
      return shift ? key::kShiftTab : key::kTab;
    // Here Ctrl comes from the mask, so 8 without it is plain Backspace; as a bare byte,
    // key_for_char takes 8 for Ctrl-Backspace.
    case 8:
    case 127:
      if (alt) return key::kUnknown;
      return ctrl ? key::kCtrlBackspace : key::kBackspace;
    case 27:
      return key::kEsc;
    default:
      break;
  }
  // Alt wins over Ctrl when both are held. Shift alone changes nothing: the character is used as
  // reported.
  if (alt) return key_for_alt_char(c);
  if (ctrl) return ctrl_char(c);
  return key_for_char(c);
}

// ESC [ n ~ numbers of F1 to F12, and of Shift-F3 to Shift-F10 on the Linux console and rxvt.
constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
// The list starts at Shift-F3, hence the i + 3 in tilde_key: 28 is at index 2 and gives Shift-F5.
constexpr int kShiftedFunctionNumbers[] = {25, 26, 28, 29, 31, 32, 33, 34};

template <std::size_t N>
int position_in(const int (&numbers)[N], int n) {
  for (std::size_t i = 0; i < N; ++i) {
    if (numbers[i] == n) return static_cast<int>(i);
  }
  return -1;
}

// The number picks the key and the mask is passed on. The function numbers have gaps (16 and 22
// are not used), so they are found by position: 17 is at index 5 and gives F6.
int tilde_key(int n, int modifiers) {
  switch (n) {
    case 1:
    case 7:
      return key_for(TermKey::home, modifiers);
    case 2:
      return key_for(TermKey::insert, modifiers);
    case 3:
      return key_for(TermKey::del, modifiers);
    case 4:
    case 8:
      return key_for(TermKey::end, modifiers);
    case 5:
      return key_for(TermKey::page_up, modifiers);
    case 6:
      return key_for(TermKey::page_down, modifiers);
    default:
      break;
  }
  if (const int i = position_in(kFunctionNumbers, n); i >= 0) {
    return key_for(TermKey::function, modifiers, i + 1);
  }
  if (const int i = position_in(kShiftedFunctionNumbers, n); i >= 0) {
    return key_for(TermKey::function, modifiers | kShiftBit, i + 3);
  }
  return key::kUnknown;
}

// The final letters after ESC [ or ESC O that name a key.
struct FinalLetter {
  // function_number matters only for TermKey::function; key_for ignores it for the other keys.
  char letter;
  TermKey key;
  int function_number;
};
constexpr FinalLetter kFinalLetters[] = {
    {'A', TermKey::up, 0},
    {'B', TermKey::down, 0},
    {'C', TermKey::right, 0},
    {'D', TermKey::left, 0},
    {'H', TermKey::home, 0},
    {'F', TermKey::end, 0},
    {'E', TermKey::keypad_centre, 0},
    {'P', TermKey::function, 1},
    {'Q', TermKey::function, 2},
    {'R', TermKey::function, 3},
    {'S', TermKey::function, 4},
};

int letter_key(char final, int modifiers) {
  // Z already means Shift-Tab, so its modifiers are ignored.
  if (final == 'Z') return key::kShiftTab;
  for (const FinalLetter& f : kFinalLetters) {
    if (f.letter == final) return key_for(f.key, modifiers, f.function_number);
  }
  return key::kUnknown;
}

// Numbers separated by ';' (sub-parameters after ':' are dropped); an empty one is 0.
bool parse_parameters(std::string_view text, std::vector<int>& out) {
  // At least one number is stored on success, even for empty text, which is why key_for_csi can
  // read p[0] unchecked. "5;;2:1" gives 5, 0, 2, and a trailing ';' adds a final 0.
  while (true) {
    const std::size_t end = std::min(text.find(';'), text.size());
    std::string_view part = text.substr(0, end);
    part = part.substr(0, std::min(part.find(':'), part.size()));
    int value = 0;
    if (!part.empty()) {
      const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      // Fails on a number too large for int as well as on stray characters after the digits.
      if (error != std::errc() || ptr != part.data() + part.size()) return false;
    }
    out.push_back(value);
    if (end == text.size()) return true;
    text.remove_prefix(end + 1);
  }
}

// Terminals send the mask plus one: 5 becomes 4, which is Ctrl, and 6 becomes 5, Ctrl with Shift.
// A missing parameter, parsed as 0, means no modifiers, as 1 does. The k...Bit constants must keep
// xterm's bit values for this to hold.
int modifiers_of(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

}  // namespace

// ESC [ parameters final: the key, from the bytes after ESC [.
int key_for_csi(std::string_view body) {
  // body must hold at least the final byte; back() on an empty view is undefined.
  const char final = body.back();
  const std::string_view text = body.substr(0, body.size() - 1);
  std::vector<int> p;
  if (!parse_parameters(text, p)) return key::kUnknown;
  const int modifiers = p.size() >= 2 ? modifiers_of(p[1]) : 0;
  switch (final) {
    case '~':
      // The modifyOtherKeys form puts the modifiers second and the character third: "27;5;13~" is
      // Ctrl with 13, so Ctrl-Enter.
      if (p[0] == 27 && p.size() == 3) {
        return key_for_modified_char(static_cast<char32_t>(p[2]), modifiers_of(p[1]));
      }
      return tilde_key(p[0], modifiers);
    case '$':  // rxvt: Shift
      return tilde_key(p[0], modifiers | kShiftBit);
    case '^':  // rxvt: Ctrl
      return tilde_key(p[0], modifiers | kCtrlBit);
    case '@':  // rxvt: Ctrl-Shift
      return tilde_key(p[0], modifiers | kCtrlBit | kShiftBit);
    case 'u':
      // The CSI u form puts the character first: "97;5u" is Ctrl-A.
      return key_for_modified_char(static_cast<char32_t>(p[0]), modifiers);
    default:
      // For letters the first parameter is ignored: "1;5C" is Ctrl-Right.
      return letter_key(final, modifiers);
  }
}

// ESC O [modifier digits] final: the application cursor keys and keypad.
int key_for_ss3(std::string_view body) {
  // body must not be empty here either. At most one number may stand before the final letter: "5P"
  // is Ctrl-F1, while "1;5P" is unknown.
  const char final = body.back();
  int modifiers = 0;
  if (body.size() > 1) {
    std::vector<int> p;
    if (!parse_parameters(body.substr(0, body.size() - 1), p) || p.size() != 1) {
      return key::kUnknown;
    }
    modifiers = modifiers_of(p[0]);
  }
  switch (final) {
    case 'j':
      return key_for(TermKey::keypad_star, modifiers);
    case 'k':
      return key_for(TermKey::keypad_plus, modifiers);
    case 'm':
      return key_for(TermKey::keypad_minus, modifiers);
    case 'o':
      return key_for(TermKey::keypad_slash, modifiers);
    case 'M':
      return key_for(TermKey::keypad_enter, modifiers);
    // The keypad's punctuation and digits are returned as plain characters, and any modifiers are
    // dropped.
    case 'n':
      return '.';
    case 'l':
      return ',';
    case 'X':
      return '=';
    default:
      break;
  }
  // 'p' to 'y' stand for 0 to 9 in order, so 't' gives '4'.
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  return letter_key(final, modifiers);
}

namespace {

// Each key, and the key it gives with Ctrl (kUnknown where the PC has none).
struct KeyCodes {
  // There is no Shift column, because key_for gives the plain code for a shifted key.
  // keypad_centre is listed but has no code either way.
  TermKey key;
  int plain;
  int with_ctrl;
};
constexpr KeyCodes kKeyCodes[] = {
    {TermKey::up, key::kUp, key::kUnknown},
    {TermKey::down, key::kDown, key::kUnknown},
    {TermKey::left, key::kLeft, key::kCtrlLeft},
    {TermKey::right, key::kRight, key::kCtrlRight},
    {TermKey::home, key::kHome, key::kCtrlHome},
    {TermKey::end, key::kEnd, key::kCtrlEnd},
    {TermKey::page_up, key::kPgUp, key::kCtrlPgUp},
    {TermKey::page_down, key::kPgDn, key::kCtrlPgDn},
    {TermKey::insert, key::kIns, key::kUnknown},
    {TermKey::del, key::kDel, key::kUnknown},
    {TermKey::backspace, key::kBackspace, key::kCtrlBackspace},
    {TermKey::back_tab, key::kShiftTab, key::kUnknown},
    {TermKey::keypad_enter, key::kEnter, key::kCtrlEnter},
    {TermKey::keypad_plus, key::kPadPlus, key::kUnknown},
    {TermKey::keypad_minus, key::kPadMinus, key::kUnknown},
    {TermKey::keypad_star, key::kPadStar, key::kUnknown},
    {TermKey::keypad_slash, '/', key::kUnknown},
    {TermKey::keypad_centre, key::kUnknown, key::kUnknown},
};

}  // namespace

// One modifier decides when several are held: Alt first, then Ctrl, then Shift, so Ctrl-Shift-F5
// is Ctrl-F5. For keys other than function keys, Alt gives kUnknown.
int key_for(TermKey key, int modifiers, int function_number) {
  const bool alt = modifiers & kAltBit;
  const bool ctrl = modifiers & kCtrlBit;
  const bool shift = modifiers & kShiftBit;
  if (key == TermKey::function) {
    const int n = function_number;
    if (n < 1 || n > 12) return key::kUnknown;
    if (alt) return key::alt_f(n);
    if (ctrl) return key::ctrl_f(n);
    if (shift) return key::shift_f(n);
    return key::f(n);
  }
  if (alt) return key::kUnknown;
  for (const KeyCodes& codes : kKeyCodes) {
    if (codes.key == key) return ctrl ? codes.with_ctrl : codes.plain;
  }
  return key::kUnknown;
}

FunctionKeyLayout layout_for_term(std::string_view term) {
  // Matching the prefix takes in variants such as rxvt-unicode. An empty name falls through to the
  // xterm layout.
  if (term.starts_with("linux") || term.starts_with("rxvt")) return FunctionKeyLayout::vt220;
  return FunctionKeyLayout::xterm;
}

int key_for_function(int n, FunctionKeyLayout layout) {
  if (n < 1) return key::kUnknown;
  if (layout == FunctionKeyLayout::vt220) {
    if (n <= 12) return key::f(n);
    // Shifted keys are offset by 10, not 12: 13 is Shift-F3 and 22 is Shift-F12, so Shift-F1 and
    // Shift-F2 have no number of their own. From 23 on the offset is 22, making 23 Ctrl-F1.
    if (n <= 22) return key::shift_f(n - 10);
    if (n <= 34) return key::ctrl_f(n - 22);
    return key::kUnknown;
  }
  static constexpr int kModifiersOfGroup[] = {
      0, kShiftBit, kCtrlBit, kCtrlBit | kShiftBit, kAltBit, kAltBit | kShiftBit};
  if (n > 63) return key::kUnknown;  // the library's last function key number
  // Numbers run in groups of twelve, one per modifier set: 26 is in group 2 with remainder 1, so
  // Ctrl-F2. The limit of 63 gives group 5, the last entry of the table.
  const int group = (n - 1) / 12;
  return key_for(TermKey::function, kModifiersOfGroup[group], (n - 1) % 12 + 1);
}

namespace {

struct ExtendedBase {
  std::string_view name;
  TermKey key;
};
constexpr ExtendedBase kExtendedBases[] = {
    {"kUP", TermKey::up},       {"kDN", TermKey::down},       {"kLFT", TermKey::left},
    {"kRIT", TermKey::right},   {"kHOM", TermKey::home},      {"kEND", TermKey::end},
    {"kPRV", TermKey::page_up}, {"kNXT", TermKey::page_down}, {"kIC", TermKey::insert},
    {"kDC", TermKey::del},
};
struct KeypadName {
  std::string_view name;
  TermKey key;
};
constexpr KeypadName kKeypadNames[] = {
    {"kpADD", TermKey::keypad_plus},
    {"kpSUB", TermKey::keypad_minus},
    {"kpMUL", TermKey::keypad_star},
    {"kpDIV", TermKey::keypad_slash},
};

}  // namespace

const std::vector<std::string>& extended_key_names() {
  // Built on the first call and kept, so the returned reference stays valid. The digits 2 to 8 are
  // xterm's modifier parameters, giving seven names for each base, with the keypad names added
  // after them.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ExtendedBase& base : kExtendedBases) {
      for (char digit = '2'; digit <= '8'; ++digit) out.push_back(std::string(base.name) + digit);
    }
    for (const KeypadName& keypad : kKeypadNames) out.emplace_back(keypad.name);
    return out;
  }();
  return names;
}

std::optional<int> key_for_extended_name(std::string_view name) {
  for (const KeypadName& keypad : kKeypadNames) {
    if (name == keypad.name) return key_for(keypad.key);
  }
  // Also keeps back() from being called on an empty name.
  if (name.size() < 2) return std::nullopt;
  const char digit = name.back();
  if (digit < '2' || digit > '8') return std::nullopt;
  const std::string_view base = name.substr(0, name.size() - 1);
  for (const ExtendedBase& b : kExtendedBases) {
    // The digit is the mask plus one: kLFT5 gives 4, which is Ctrl, so Ctrl-Left. A known name may
    // still yield kUnknown, as kUP5 does, since Ctrl-Up has no code; nullopt is kept for names not
    // in the tables.
    if (base == b.name) return key_for(b.key, digit - '1');
  }
  return std::nullopt;
}

const std::vector<std::string>& keypad_sequence_names() {
  static const std::vector<std::string> names = {"ka1", "ka2", "ka3", "kb1",   "kb2",   "kb3",
                                                 "kc1", "kc2", "kc3", "kpZRO", "kpDOT", "kpCMA"};
  return names;
}

// Esc followed by a character: the Alt keys the PC has a code for.
int key_for_alt_char(char32_t c) {
  // Both cases of a letter give the same Alt code.
  if (is_letter(c)) return key::alt(capital(c));
  if ((c >= '0' && c <= '9') || c == '-' || c == '=') return key::alt(static_cast<char>(c));
  if (c == '\t') return key::kShiftTab;  // the Linux console's Shift-Tab
  return key::kUnknown;
}

int key_for_char(char32_t c) {
  // The named control bytes must come before the Ctrl-letter range below, which would turn Tab
  // into Ctrl-I and Enter into Ctrl-M. Carriage return and line feed can differ because the
  // display calls nonl(), which stops curses from turning the one into the other on input.
  switch (c) {
    case 0x0D:
      return key::kEnter;
    case 0x09:
      return key::kTab;
    case 0x0A:
      return key::kCtrlEnter;
    case 0x08:
      return key::kCtrlBackspace;
    case 0x7F:
      return key::kBackspace;
    case 0x1B:
      return key::kEsc;
    case 0x00:
      return key::kCtrl2;
    case 0x1C:
      return key::kCtrlBackslash;
    case 0x1D:
      return key::kCtrlRightBracket;
    case 0x1E:
      return key::kCtrl6;
    case 0x1F:
      return key::kCtrlMinus;
    default:
      break;
  }
  // 0x03 becomes 'A' + 2, so Ctrl-C.
  if (c >= 0x01 && c <= 0x1A) return key::ctrl(static_cast<char>('A' + c - 1));
  // A printable character's key code is its code page 437 byte: é (U+00E9) gives 0x82. Characters
  // outside that page are unknown keys.
  if (const std::optional<std::uint8_t> byte = base::cp437::from_unicode(c)) return *byte;
  return key::kUnknown;
}

}  // namespace kithly::platform
