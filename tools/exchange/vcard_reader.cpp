#include "exchange/vcard_reader.h"

#include <algorithm>

#include "base/utf8.h"
#include "exchange/legacy_charsets.h"
#include "exchange/memo_text.h"

namespace kithly::exchange {

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
  return upper_case(a) == upper_case(b);
}

std::string_view trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  // Without this, text of blanks alone would call substr with npos, which throws.
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> split_unquoted(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Quotes matter because a parameter may hold the character sought: in ADR;LABEL="Floor 2:
// left":;;Main St the first colon belongs to the label.
std::size_t find_unquoted(std::string_view text, char c) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == c && !quoted) return i;
  }
  return std::string_view::npos;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decode_quoted_printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    // An escape needs two digits after it, so "=4" at the end fails. Soft line breaks are gone by
    // now, as read_logical() removed their "=".
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    if (static_cast<unsigned char>(text[0]) < 0x80)
      text.remove_prefix(1);
    else if (!base::utf8::take(text))
      return false;
  }
  return true;
}

bool is_encoding_word(std::string_view word) {
  return same_word(word, "QUOTED-PRINTABLE") || same_word(word, "BASE64") ||
         same_word(word, "8BIT") || same_word(word, "7BIT");
}

struct ParsedLine {
  VcardProperty property;
  std::string error;
};

ParsedLine parse_property(std::string_view text, std::size_t line) {
  ParsedLine parsed;
  VcardProperty& p = parsed.property;
  p.line = line;
  std::size_t colon = find_unquoted(text, ':');
  if (colon == std::string_view::npos) {
    parsed.error = "not a property: no colon";
    return parsed;
  }
  std::vector<std::string_view> head = split_unquoted(text.substr(0, colon), ';');
  std::string_view name = trimmed(head[0]);
  if (std::size_t dot = name.find('.'); dot != std::string_view::npos) {
    p.group = std::string(name.substr(0, dot));
    name = name.substr(dot + 1);
  }
  p.name = upper_case(name);
  if (p.name.empty()) {
    parsed.error = "a property without a name";
    return parsed;
  }
  for (std::size_t i = 1; i < head.size(); ++i) {
    std::string_view param = trimmed(head[i]);
    if (param.empty()) continue;
    std::size_t equals = param.find('=');
    std::string key, value;
    if (equals == std::string_view::npos) {
      key = is_encoding_word(param) ? "ENCODING" : "TYPE";
      value = std::string(param);
    } else {
      key = upper_case(trimmed(param.substr(0, equals)));
      value = std::string(trimmed(param.substr(equals + 1)));
    }
    std::string unquoted;
    for (char c : value)
      if (c != '"') unquoted += c;
    p.parameters.emplace_back(std::move(key), std::move(unquoted));
  }
  std::string_view raw = text.substr(colon + 1);
  std::vector<std::string> encoding = p.parameter("ENCODING");
  std::string charset;
  if (std::vector<std::string> c = p.parameter("CHARSET"); !c.empty()) charset = c[0];
  std::string value(raw);
  if (!encoding.empty() && same_word(encoding[0], "QUOTED-PRINTABLE")) {
    std::optional<std::string> decoded = decode_quoted_printable(raw);
    if (!decoded) {
      parsed.error = p.name + ": not valid quoted-printable";
      return parsed;
    }
    value = std::move(*decoded);
  } else if (!encoding.empty() &&
             (same_word(encoding[0], "BASE64") || same_word(encoding[0], "B"))) {
    p.embedded = true;
  }
  if (raw.substr(0, 5) == "data:" || raw.substr(0, 5) == "DATA:") p.embedded = true;
  if (!p.embedded) {
    std::optional<std::string> utf8 = charset_to_utf8(value, charset);
    if (!utf8) {
      parsed.error = p.name + ": the character set " + charset + " cannot be read";
      return parsed;
    }
    // Desktop programs write their own code page without naming it; what is not UTF-8 is
    // read as theirs, Windows-1252, and a byte that one leaves unused as Latin-1.
    if (!is_utf8(*utf8)) {
      utf8 = charset_to_utf8(value, "WINDOWS-1252");
      if (!utf8) utf8 = charset_to_utf8(value, "ISO-8859-1");
    }
    value = std::move(*utf8);
  }
  p.value = std::move(value);
  return parsed;
}

// Looks only before the colon, so a value that mentions the encoding does not count. It works on
// the unparsed text, as read_logical() must know the encoding before the line is complete.
bool quoted_printable_head(std::string_view line) {
  std::size_t colon = find_unquoted(line, ':');
  return colon != std::string_view::npos &&
         upper_case(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// "the line is longer than 16 MiB".
std::string longer_than(const char* what, std::size_t limit) {
  return std::string("the ") + what + " is longer than " + std::to_string(limit >> 20) + " MiB";
}

// What a property costs the card that holds it, near enough.
std::size_t held_bytes(const VcardProperty& p) {
  std::size_t bytes = sizeof p + p.group.size() + p.name.size() + p.value.size();
  for (const auto& [key, value] : p.parameters) bytes += sizeof key * 2 + key.size() + value.size();
  return bytes;
}

// The properties of vCard 2.1, 3.0 and 4.0.
constexpr std::string_view kPropertyNames[] = {
    "ADR",         "AGENT",   "ANNIVERSARY",  "BDAY",    "BEGIN",   "CALADRURI", "CALURI",
    "CATEGORIES",  "CLASS",   "CLIENTPIDMAP", "EMAIL",   "END",     "FBURL",     "FN",
    "GENDER",      "GEO",     "IMPP",         "KEY",     "KIND",    "LABEL",     "LANG",
    "LOGO",        "MAILER",  "MEMBER",       "N",       "NAME",    "NICKNAME",  "NOTE",
    "ORG",         "PHOTO",   "PRODID",       "PROFILE", "RELATED", "REV",       "ROLE",
    "SORT-STRING", "SOUND",   "SOURCE",       "TEL",     "TITLE",   "TZ",        "UID",
    "URL",         "VERSION", "XML"};

bool is_name_char(char c) {
  return (c >= '0' && c <= '9') || (upper(c) >= 'A' && upper(c) <= 'Z') || c == '-';
}

// A line of a card, "[group.]NAME[;parameters]:value", of a property that vCard knows or
// of an extension (X-...); a CSV header has no such first line.
bool is_vcard_line(std::string_view line) {
  const std::size_t colon = find_unquoted(line, ':');
  if (colon == std::string_view::npos) return false;
  std::string_view name = line.substr(0, std::min(colon, line.find(';')));
  if (std::size_t dot = name.find('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  if (name.empty() || !std::all_of(name.begin(), name.end(), is_name_char)) return false;
  const std::string known = upper_case(name);
  return known.starts_with("X-") || std::find(std::begin(kPropertyNames), std::end(kPropertyNames),
                                              known) != std::end(kPropertyNames);
}

}  // namespace

// Gathers the values of repeated parameters too: TYPE=home;TYPE=fax and TYPE=home,fax give the
// same list. The key must be in upper case, as the stored keys are.
std::vector<std::string> VcardProperty::parameter(std::string_view key) const {
  std::vector<std::string> values;
  for (const auto& [k, v] : parameters) {
    if (k != key) continue;
    for (std::string_view part : split_unquoted(v, ',')) values.emplace_back(trimmed(part));
  }
  return values;
}

bool VcardProperty::has_type(std::string_view type) const {
  for (const std::string& t : parameter("TYPE"))
    if (same_word(t, type)) return true;
  return false;
}

bool is_vcard_file(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (const std::string& line : split_lines(text)) {
    std::string_view t = trimmed(line);
    if (!t.empty()) return is_vcard_line(t);
  }
  return false;
}

VcardReader::VcardReader(TextSource& source, std::function<void(std::string_view)> left_out)
    : lines_(source), left_out_(std::move(left_out)) {}

bool VcardReader::peek_line() {
  if (!have_ahead_) {
    have_ahead_ = lines_.next(ahead_, kLongestLine);
    ahead_too_long_ = lines_.too_long();
    ahead_break_ = lines_.line_break();
    if (have_ahead_ && line_ == 0 && ahead_.starts_with("\xEF\xBB\xBF")) ahead_.erase(0, 3);
  }
  return have_ahead_;
}

void VcardReader::take_line(std::string& logical, std::size_t skip, bool& too_long) {
  std::string_view piece = std::string_view(ahead_).substr(std::min(skip, ahead_.size()));
  too_long = too_long || ahead_too_long_ || logical.size() + piece.size() > kLongestLine;
  if (!too_long) logical += piece;
  keep_text(ahead_);
  if (ahead_too_long_) {
    // The rest of a line too long to hold goes by, kept only where it is left out.
    while (lines_.more(ahead_, kLongestLine)) keep_text(ahead_);
    ahead_break_ = lines_.line_break();
  }
  keep_text(ahead_break_);
  have_ahead_ = false;
  ++line_;
}

bool VcardReader::read_logical(std::string& logical, std::size_t& number, bool& too_long) {
  logical.clear();
  too_long = false;
  if (!peek_line()) return false;
  take_line(logical, 0, too_long);
  number = line_;
  // 2.1 folds at a blank that stays in the value; the later versions add the blank.
  const bool old_folding = card_ && card_->version == "2.1";
  while (peek_line()) {
    // Tested before folding, because the line after a soft break is taken whole even if it begins
    // with a blank. "=C3=" followed by "=A9" becomes "=C3=A9".
    if (quoted_printable_head(logical) && logical.ends_with('=')) {
      logical.pop_back();
      take_line(logical, 0, too_long);
    } else if (!ahead_.empty() && (ahead_[0] == ' ' || ahead_[0] == '\t')) {
      take_line(logical, old_folding ? 0 : 1, too_long);
    } else {
      break;
    }
  }
  return true;
}

void VcardReader::keep_text(std::string_view text) {
  text_bytes_ += text.size();
  if (!left_out_) return;
  if (text_handed_on_) {
    left_out_(text);
    return;
  }
  text_ += text;
  if (text_.size() > kLongestCard) hand_on_text();
}

void VcardReader::hand_on_text() {
  if (left_out_ && !text_handed_on_) left_out_(text_);
  text_handed_on_ = true;
  std::string().swap(text_);
}

void VcardReader::forget_text() {
  text_.clear();
  text_bytes_ = 0;
  text_handed_on_ = false;
}

void VcardReader::refuse_card(std::size_t line, std::string message) {
  if (refused_) return;
  refused_ = VcardFileError{line, std::move(message), card_->line};
  std::vector<VcardProperty>().swap(card_->properties);
}

VcardReader::Result VcardReader::leave_out(VcardFileError error) {
  hand_on_text();
  forget_text();
  card_.reset();
  refused_.reset();
  error_ = std::move(error);
  return Result::error;
}

VcardReader::Result VcardReader::end_card(Vcard& out) {
  // abook writes its 2.1 cards without a VERSION.
  if (card_->version.empty()) card_->version = "2.1";
  const std::string& version = card_->version;
  if (version != "2.1" && version != "3.0" && version != "4.0")
    refuse_card(card_->line, "the card's VERSION " + version + " is not 2.1, 3.0 or 4.0");
  if (refused_) return leave_out(*refused_);
  out = std::move(*card_);
  card_.reset();
  forget_text();
  return Result::card;
}

VcardReader::Result VcardReader::next(Vcard& out) {
  std::string logical;
  std::size_t number = 0;
  bool too_long = false;
  while (read_logical(logical, number, too_long)) {
    if (!card_) {
      if (too_long || text_bytes_ > kLongestLine)
        return leave_out({number, longer_than("line", kLongestLine), 0});
      if (trimmed(logical).empty()) {
        forget_text();
        continue;
      }
      ParsedLine parsed = parse_property(logical, number);
      const VcardProperty& p = parsed.property;
      if (!parsed.error.empty() || p.name != "BEGIN" || !same_word(trimmed(p.value), "VCARD"))
        return leave_out({number, "outside a card (BEGIN:VCARD ... END:VCARD)", 0});
      card_ = Vcard{number, "", {}};
      card_bytes_ = 0;
      continue;
    }
    if (too_long) refuse_card(number, longer_than("line", kLongestLine));
    if (text_bytes_ > kLongestCard) refuse_card(card_->line, longer_than("card", kLongestCard));
    if (too_long || trimmed(logical).empty()) continue;
    ParsedLine parsed = parse_property(logical, number);
    VcardProperty& p = parsed.property;
    if (parsed.error.empty() && p.name == "END" && same_word(trimmed(p.value), "VCARD"))
      return end_card(out);
    if (refused_) continue;
    if (!parsed.error.empty()) {
      refuse_card(number, std::move(parsed.error));
    } else if (p.name == "BEGIN" && same_word(trimmed(p.value), "VCARD")) {
      refuse_card(number, "a card inside a card");
    } else if (p.name == "VERSION") {
      card_->version = std::string(trimmed(p.value));
    } else {
      card_bytes_ += held_bytes(p);
      if (card_bytes_ > kLongestCard)
        refuse_card(card_->line, longer_than("card", kLongestCard));
      else
        card_->properties.push_back(std::move(p));
    }
  }
  if (card_) {
    refuse_card(card_->line, "the card has no END:VCARD");
    return leave_out(*refused_);
  }
  return Result::end;
}

std::string unescape_vcard_text(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. Otherwise "\n" becomes a line
    // break and "\," a plain comma.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    out += next == 'n' || next == 'N' ? '\n' : next;
  }
  return out;
}

std::vector<std::string> split_vcard_value(std::string_view value, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one step past the end to store the last part, so an empty value gives one empty part and
  // callers can read parts[0].
  for (std::size_t i = 0; i <= value.size(); ++i) {
    // Steps over the escaped character, so it cannot split: "Smith\;Jones;Anne" gives
    // "Smith;Jones" and "Anne".
    if (i < value.size() && value[i] == '\\') {
      if (i + 1 < value.size()) ++i;
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts.push_back(unescape_vcard_text(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace kithly::exchange
