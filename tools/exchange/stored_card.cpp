#include "exchange/stored_card.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/crc32c.h"
#include "exchange/content_lines.h"

namespace kithly::exchange {

namespace {

constexpr std::string_view kUidLine = "UID:";
constexpr std::string_view kOwners = "X-KITHLY-OWNERS";
constexpr std::string_view kSeen = "X-KITHLY-SEEN";
constexpr std::string_view kMemo = "X-KITHLY-MEMO";

template <std::size_t N>
std::uint32_t sum_of(std::uint32_t crc, const base::Text<N>& field) {
  return base::crc32c(reinterpret_cast<const std::uint8_t*>(field.chars.data()), N, crc);
}

template <typename... Fields>
std::uint32_t sum_of_fields(const Fields&... fields) {
  std::uint32_t crc = 0;
  ((crc = sum_of(crc, fields)), ...);
  return crc;
}

bool same_word(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return up(x) == up(y);
  });
}

// Line breaks that 2.1's quoted-printable let into a value, as the escape that the later
// versions write.
std::string escaped_line_breaks(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      out += "\\n";
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      continue;
    }
    out += value[i];
  }
  return out;
}

std::string without_blanks(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

// A list (TYPE=home,voice) has no blanks; a text with a comma (a LABEL) is quoted, so that
// other readers do not take it for a list.
bool needs_quotes(std::string_view value) {
  return value.find_first_of(":;") != std::string_view::npos ||
         (value.find(',') != std::string_view::npos && value.find(' ') != std::string_view::npos);
}

std::string hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::optional<std::uint32_t> from_hex(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size() || text.size() != 8)
    return std::nullopt;
  return value;
}

std::optional<FieldGroup> group_of(char c) {
  for (FieldGroup g : kFieldGroups)
    if (static_cast<char>(g) == c) return g;
  if (c == static_cast<char>(FieldGroup::none)) return FieldGroup::none;
  return std::nullopt;
}

bool read_seen(std::string_view value, GroupSums& seen) {
  for (std::size_t i = 0; i < seen.size(); ++i) {
    std::size_t comma = value.find(',');
    std::optional<std::uint32_t> sum = from_hex(value.substr(0, comma));
    if (!sum || (i + 1 < seen.size()) == (comma == std::string_view::npos)) return false;
    seen[i] = *sum;
    value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
  }
  return true;
}

}  // namespace

GroupSums group_sums(const book::NamesBuffer& p) {
  return {sum_of_fields(p.LNAME, p.FNAME, p.MNAME),
          sum_of_fields(p.ADDRESS, p.ADDRESS2, p.CITY, p.STATE, p.ZIP),
          sum_of_fields(p.H_PHONE, p.W_PHONE, p.PHONE_1, p.PHONE_LABEL1, p.PHONE_2, p.PHONE_LABEL2),
          sum_of_fields(p.COMPANY),
          sum_of_fields(p.CATEGORY),
          base::crc32c(p.BDAY.bytes.data(), p.BDAY.bytes.size()),
          sum_of_fields(p.MEMO)};
}

std::size_t group_index(FieldGroup group) {
  return static_cast<std::size_t>(std::find(kFieldGroups.begin(), kFieldGroups.end(), group) -
                                  kFieldGroups.begin());
}

StoredCard stored_card_of(const Vcard& card) {
  StoredCard stored;
  const bool old = card.version == "2.1";
  stored.version = old ? "3.0" : card.version;
  for (VcardProperty p : card.properties) {
    // The value is decoded already: its encoding and character set no longer hold.
    std::vector<std::pair<std::string, std::string>> kept;
    for (auto& [key, value] : p.parameters) {
      if (key == "CHARSET" || (key == "ENCODING" && same_word(value, "QUOTED-PRINTABLE"))) continue;
      if (old && key == "ENCODING" && same_word(value, "BASE64")) value = "b";
      kept.emplace_back(std::move(key), std::move(value));
    }
    p.parameters = std::move(kept);
    p.value = p.embedded ? without_blanks(p.value) : escaped_line_breaks(p.value);
    stored.properties.push_back(std::move(p));
  }
  stored.owners.assign(stored.properties.size(), FieldGroup::none);
  return stored;
}

std::string content_line(const VcardProperty& p) {
  // A quote has no place in a name; one that a broken line left there would hide the colon.
  auto unquoted = [](std::string text) {
    std::erase(text, '"');
    return text;
  };
  std::string line = unquoted(p.group.empty() ? p.name : p.group + "." + p.name);
  for (const auto& [key, value] : p.parameters) {
    line += ";" + unquoted(key) + "=";
    line += needs_quotes(value) ? "\"" + value + "\"" : value;
  }
  return line + ":" + p.value;
}

std::string stored_card_payload(const StoredCard& card) {
  std::string out = std::string(kUidLine) + card.uid + "\r\n";
  if (card.properties.empty() && card.memo.empty()) return out;
  out += "BEGIN:VCARD\r\nVERSION:" + card.version + "\r\n";
  std::string owners;
  for (FieldGroup g : card.owners) owners += static_cast<char>(g);
  out += std::string(kOwners) + ":" + owners + "\r\n";
  out += std::string(kSeen) + ":";
  for (std::size_t i = 0; i < card.seen.size(); ++i) out += (i ? "," : "") + hex(card.seen[i]);
  out += "\r\n";
  for (const StoredMemoLine& line : card.memo) {
    out += kMemo;
    if (line.from) out += ";FROM=" + std::to_string(*line.from);
    out += ":" + escaped_text(line.text) + "\r\n";
  }
  for (const VcardProperty& p : card.properties) out += content_line(p) + "\r\n";
  return out + "END:VCARD\r\n";
}

std::optional<StoredCard> parse_stored_card(std::string_view payload, std::string& problem) {
  StoredCard card;
  std::size_t end = payload.find("\r\n");
  if (!payload.starts_with(kUidLine) || end == std::string_view::npos) {
    problem = "the card store's entry does not start with its UID";
    return std::nullopt;
  }
  card.uid = std::string(payload.substr(kUidLine.size(), end - kUidLine.size()));
  std::string_view rest = payload.substr(end + 2);
  if (rest.empty()) return card;
  TextInMemory text(rest);
  VcardReader reader(text);
  Vcard read;
  if (reader.next(read) != VcardReader::Result::card) {
    problem = "the card store's card cannot be read: " + reader.error().message;
    return std::nullopt;
  }
  card.version = read.version;
  std::string owners;
  bool have_owners = false, have_seen = false;
  std::size_t at = 0;
  for (; at < read.properties.size(); ++at) {
    const VcardProperty& p = read.properties[at];
    if (p.name == kOwners) {
      owners = p.value;
      have_owners = true;
    } else if (p.name == kSeen) {
      have_seen = read_seen(p.value, card.seen);
      if (!have_seen) break;
    } else if (p.name == kMemo) {
      StoredMemoLine line{unescape_vcard_text(p.value), std::nullopt};
      if (std::vector<std::string> from = p.parameter("FROM"); !from.empty()) {
        std::size_t n = 0;
        auto [stop, ec] = std::from_chars(from[0].data(), from[0].data() + from[0].size(), n);
        if (ec != std::errc() || stop != from[0].data() + from[0].size()) break;
        line.from = n;
      }
      card.memo.push_back(std::move(line));
    } else {
      break;
    }
  }
  card.properties.assign(read.properties.begin() + static_cast<std::ptrdiff_t>(at),
                         read.properties.end());
  for (char c : owners)
    if (std::optional<FieldGroup> g = group_of(c)) card.owners.push_back(*g);
  bool fits = have_owners && have_seen && card.owners.size() == owners.size() &&
              card.owners.size() == card.properties.size();
  for (const StoredMemoLine& line : card.memo)
    fits = fits && (!line.from || *line.from < card.properties.size());
  if (!fits) {
    problem = "the card store's card does not say where its properties went";
    return std::nullopt;
  }
  return card;
}

}  // namespace kithly::exchange
