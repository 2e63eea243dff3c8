#include "exchange/mail_sender.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "exchange/encoded_words.h"

namespace kithly::exchange {

namespace {

// Far more than the fields and memo lines of a name hold; a mail may claim anything.
constexpr std::size_t kLongestName = 256;

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The header's fields, each unfolded (its line breaks taken out), up to the empty line.
std::vector<std::string> header_fields(std::string_view header) {
  std::vector<std::string> fields;
  bool first = true;
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) break;
    const bool mbox_line = first && line.starts_with("From ");
    first = false;
    if (mbox_line) continue;
    if (is_blank(line[0]) && !fields.empty())
      fields.back() += line;
    else
      fields.emplace_back(line);
  }
  return fields;
}

std::optional<std::string> field_value(std::string_view header, std::string_view name) {
  for (const std::string& field : header_fields(header)) {
    const std::size_t colon = field.find(':');
    if (colon != std::string::npos && same_name(trimmed(field.substr(0, colon)), name))
      return field.substr(colon + 1);
  }
  return std::nullopt;
}

// The parts of one mailbox as written: the phrase before "<", with its quoted strings
// unquoted; the comments; what is between "<" and ">"; and everything outside the angle
// brackets and comments as it stands, the address when there are no brackets.
struct Mailbox {
  std::string phrase, comment, angle, bare;
  bool has_angle = false;
  bool empty() const { return !has_angle && trimmed(bare).empty(); }
};

// The quoted string or comment that starts at `at`, its escapes resolved; `at` moves past
// its end. Comments nest.
std::string enclosed(std::string_view value, std::size_t& at, char open, char close) {
  std::string text;
  int depth = 0;
  for (; at < value.size(); ++at) {
    const char c = value[at];
    if (c == '\\' && at + 1 < value.size()) {
      text += value[++at];
      continue;
    }
    if (c == close && depth == 1) {
      ++at;
      break;
    }
    if (c == open && (open != close || depth == 0)) {
      if (depth++ == 0) continue;
    } else if (c == close) {
      --depth;
    }
    text += c;
  }
  return text;
}

Mailbox first_mailbox(std::string_view value) {
  Mailbox box;
  for (std::size_t at = 0; at < value.size();) {
    const char c = value[at];
    if (c == '"') {
      const std::string quoted = enclosed(value, at, '"', '"');
      box.phrase += quoted;
      box.bare += "\"" + quoted + "\"";
    } else if (c == '(') {
      const std::string comment = enclosed(value, at, '(', ')');
      box.comment += (box.comment.empty() ? "" : " ") + comment;
    } else if (c == '<' && !box.has_angle) {
      const std::size_t close = value.find('>', at);
      box.angle = value.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
      box.has_angle = true;
      at = close == std::string_view::npos ? value.size() : close + 1;
    } else if ((c == ',' || c == ';') && !box.empty()) {
      break;
    } else if (c == ':' && !box.has_angle) {
      box = Mailbox();  // the name of a group: its first member follows
      ++at;
    } else {
      if (c != ',' && c != ';') {
        box.phrase += c;
        box.bare += c;
      }
      ++at;
    }
  }
  return box;
}

// An address as written, with the blanks around its parts taken out and those inside a
// quoted local part kept.
std::string without_blanks(std::string_view text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted || !is_blank(c)) out += c;
  }
  return out;
}

bool is_address(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (address.empty() || address.size() > 254 || at == 0 || at == std::string_view::npos ||
      at + 1 == address.size())
    return false;
  const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
  const bool quoted = local.size() >= 2 && local.front() == '"' && local.back() == '"';
  for (char c : address)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
  for (char c : quoted ? std::string_view() : local)
    if (std::string_view(" <>()[],;:\\\"").find(c) != std::string_view::npos) return false;
  if (domain.front() == '[') return domain.back() == ']';
  for (char c : domain)
    if (std::string_view(" <>()[],;:\\\"@").find(c) != std::string_view::npos) return false;
  return domain.front() != '.' && domain.back() != '.';
}

// A name as people write it: controls made blanks, blanks collapsed, and the quotes some
// mailers put around a whole name taken off.
std::string tidy_name(std::string_view name) {
  std::string out;
  bool blank = false;
  while (!name.empty()) {
    const std::string_view before = name;
    const std::optional<char32_t> c = base::utf8::take(name);
    if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || *c == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += before.substr(0, before.size() - name.size());
  }
  for (char quote : {'\'', '"'})
    if (out.size() >= 2 && out.front() == quote && out.back() == quote)
      return tidy_name(std::string_view(out).substr(1, out.size() - 2));
  return out;
}

}  // namespace

std::optional<std::size_t> header_end(std::string_view mail) {
  for (std::size_t start = 0;;) {
    const std::size_t end = mail.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = mail.substr(start, end - start);
    if (line.empty() || line == "\r") return end + 1;
    start = end + 1;
  }
}

SenderReading mail_sender(std::string_view header) {
  SenderReading reading;
  const std::optional<std::string> from = field_value(header, "From");
  if (!from) {
    reading.why_not = "the mail has no From: header";
    return reading;
  }
  const Mailbox box = first_mailbox(*from);
  std::string address = without_blanks(box.has_angle ? box.angle : box.bare);
  // An old source route, "<@relay.example:anne@example.org>".
  if (address.starts_with('@') && address.find(':') != std::string::npos)
    address.erase(0, address.find(':') + 1);
  if (address.empty()) {
    reading.why_not = "the From: header gives no address";
    return reading;
  }
  if (!is_address(address)) {
    reading.why_not = "the From: header's " + address + " is not an e-mail address";
    return reading;
  }
  const std::string written =
      trimmed(box.has_angle ? box.phrase : "").empty() ? box.comment : std::string(box.phrase);
  HeaderText name = decoded_header_text(written);
  if (name.undecodable) {
    reading.notice =
        "the sender's name is in a character set that cannot be read: " + tidy_name(name.text);
    name.text.clear();
  }
  std::string tidy = tidy_name(name.text);
  // A name that is only an address says nothing more than the address.
  if (tidy.find('@') != std::string::npos && tidy.find(' ') == std::string::npos) tidy.clear();
  if (tidy.size() > kLongestName) {
    reading.notice = "the sender's name is longer than " + std::to_string(kLongestName) +
                     " bytes, which no name is, and was left out";
    tidy.clear();
  }
  reading.sender = MailSender{std::move(tidy), std::move(address)};
  return reading;
}

}  // namespace kithly::exchange
