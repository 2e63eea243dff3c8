#include "platform_doubles/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "base/code_page_437.h"
#include "base/numbered.h"
#include "base/utf8.h"
#include "platform/key_codes.h"

namespace kithly::platform {
namespace {

struct NamedKey {
  std::string name;
  int code;
};

std::vector<NamedKey> make_key_names() {
  std::vector<NamedKey> names = {
      {"Esc", key::kEsc},
      {"Enter", key::kEnter},
      {"PadEnter", key::kEnter},
      {"Backspace", key::kBackspace},
      {"Tab", key::kTab},
      {"Shift-Tab", key::kShiftTab},
      {"Space", ' '},
      {"Pad*", key::kPadStar},
      {"Pad-", key::kPadMinus},
      {"Pad+", key::kPadPlus},
      {"Home", key::kHome},
      {"End", key::kEnd},
      {"Up", key::kUp},
      {"Down", key::kDown},
      {"Left", key::kLeft},
      {"Right", key::kRight},
      {"PgUp", key::kPgUp},
      {"PgDn", key::kPgDn},
      {"Ins", key::kIns},
      {"Del", key::kDel},
      {"Ctrl-Enter", key::kCtrlEnter},
      {"Ctrl-Backspace", key::kCtrlBackspace},
      {"Ctrl-PrtSc", key::kCtrlPrtSc},
      {"Ctrl-Home", key::kCtrlHome},
      {"Ctrl-End", key::kCtrlEnd},
      {"Ctrl-PgUp", key::kCtrlPgUp},
      {"Ctrl-PgDn", key::kCtrlPgDn},
      {"Ctrl-Left", key::kCtrlLeft},
      {"Ctrl-Right", key::kCtrlRight},
      {"Ctrl-[", key::kCtrlLeftBracket},
      {"Ctrl-\\", key::kCtrlBackslash},
      {"Ctrl-]", key::kCtrlRightBracket},
      {"Ctrl-2", key::kCtrl2},
      {"Ctrl-6", key::kCtrl6},
      {"Ctrl--", key::kCtrlMinus},
      {"Alt--", key::alt('-')},
      {"Alt-=", key::alt('=')},
      {"Unknown", key::kUnknown},
      {"Terminate", key::kTerminate},
  };
  for (int n = 1; n <= 12; ++n) {
    const std::string f = base::numbered("F", n);
    names.push_back({f, key::f(n)});
    names.push_back({"Shift-" + f, key::shift_f(n)});
    names.push_back({"Ctrl-" + f, key::ctrl_f(n)});
    names.push_back({"Alt-" + f, key::alt_f(n)});
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    names.push_back({std::string("Ctrl-") + c, key::ctrl(c)});
    names.push_back({std::string("Alt-") + c, key::alt(c)});
  }
  for (char c = '0'; c <= '9'; ++c) names.push_back({std::string("Alt-") + c, key::alt(c)});
  return names;
}

const std::vector<NamedKey>& key_names() {
  static const std::vector<NamedKey> names = make_key_names();
  return names;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Spells the short modifier prefixes out: S-F1 is Shift-F1.
std::string expand_prefix(std::string_view word) {
  const std::string low = lower(word);
  if (low.size() > 2 && low[1] == '-') {
    if (low[0] == 's') return "shift-" + low.substr(2);
    if (low[0] == 'c') return "ctrl-" + low.substr(2);
    if (low[0] == 'a') return "alt-" + low.substr(2);
  }
  return low;
}

bool find_code(std::string_view word, int& code) {
  const std::string wanted = expand_prefix(word);
  for (const NamedKey& named : key_names()) {
    if (lower(named.name) == wanted) {
      code = named.code;
      return true;
    }
  }
  return false;
}

bool parse_number(std::string_view digits, int& value) {
  if (digits.empty()) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && value >= 0;
}

// Reads 'text' from the front of `rest` (which starts at the opening apostrophe).
bool take_quoted(std::string_view& rest, std::vector<int>& codes) {
  rest.remove_prefix(1);
  while (!rest.empty()) {
    if (rest[0] == '\'') {
      if (rest.size() > 1 && rest[1] == '\'') {
        codes.push_back('\'');
        rest.remove_prefix(2);
        continue;
      }
      rest.remove_prefix(1);
      return true;
    }
    const std::optional<char32_t> c = base::utf8::take(rest);
    const std::optional<std::uint8_t> byte = c ? base::cp437::from_unicode(*c) : std::nullopt;
    codes.push_back(byte ? *byte : key::kUnknown);
  }
  return false;
}

}  // namespace

KeyScript parse_key_script(std::string_view script) {
  KeyScript result;
  int pause = 0;
  auto fail = [&](std::string message) {
    result.keys.clear();
    result.error = std::move(message);
    return result;
  };
  auto add = [&](int code) {
    result.keys.push_back({code, pause});
    pause = 0;
  };
  std::string_view rest = script;
  while (true) {
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n')) {
      rest.remove_prefix(1);
    }
    if (rest.empty()) break;
    if (rest[0] == '\'') {
      std::vector<int> codes;
      if (!take_quoted(rest, codes)) return fail("unclosed ' in key script");
      for (int code : codes) add(code);
      continue;
    }
    const std::size_t end = std::min(rest.find_first_of(" \t\n"), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    int value = 0;
    if (word[0] == '#') {
      if (!parse_number(word.substr(1), value))
        return fail("bad key code '" + std::string(word) + "'");
      add(value);
    } else if (lower(word).starts_with("wait:")) {
      if (!parse_number(word.substr(5), value)) return fail("bad wait '" + std::string(word) + "'");
      pause += value;
    } else if (find_code(word, value)) {
      add(value);
    } else {
      return fail("unknown key name '" + std::string(word) + "'");
    }
  }
  if (pause != 0) return fail("a Wait: must come before a key");
  return result;
}

std::string key_name(int code) {
  for (const NamedKey& named : key_names()) {
    if (named.code == code && named.name != "PadEnter" && named.name != "Space") return named.name;
  }
  if (code >= 0x20 && code <= 0xFF && code != 0x7F) {
    std::string text = "'";
    if (code == '\'') text += '\'';
    text += base::cp437::to_utf8(static_cast<std::uint8_t>(code));
    return text + "'";
  }
  return base::numbered("#", code);
}

}  // namespace kithly::platform
