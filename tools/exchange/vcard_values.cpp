#include "exchange/vcard_values.h"

#include <utility>

#include "exchange/memo_text.h"

namespace kithly::exchange {

std::vector<std::string_view> vcard_parts(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i + 1 < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

std::string one_line(std::string_view text) {
  std::vector<std::string> lines = split_lines(text);
  for (std::string& line : lines) line = trimmed_text(line);
  return joined(lines, ", ");
}

std::string trimmed_text(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

std::optional<VcardBirthday> vcard_birthday(std::string_view value, bool year_omitted) {
  std::string digits;
  const bool yearless = value.starts_with("--");
  if (yearless) value.remove_prefix(2);
  if (std::size_t t = value.find('T'); t != std::string_view::npos) value = value.substr(0, t);
  for (char c : value) {
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c != '-')
      return std::nullopt;
  }
  if (yearless && digits.size() == 4) digits = "1900" + digits;
  if (digits.size() != 8) return std::nullopt;
  const bool year_given = !yearless && !year_omitted;
  return VcardBirthday{year_given ? std::stoi(digits.substr(0, 4)) : 1900,
                       std::stoi(digits.substr(4, 2)), std::stoi(digits.substr(6, 2)), year_given};
}

bool is_kept_unshown(std::string_view name) {
  for (std::string_view known : {"PRODID",
                                 "UID",
                                 "REV",
                                 "CLIENTPIDMAP",
                                 "X-ABUID",
                                 "X-ABSHOWAS",
                                 "SORT-STRING",
                                 "NAME",
                                 "PROFILE",
                                 "SOURCE",
                                 "KIND",
                                 "PHOTO",
                                 "LOGO",
                                 "SOUND",
                                 "KEY",
                                 "LABEL",
                                 "X-COUCHDB-APPLICATION-ANNOTATIONS",
                                 "X-EVOLUTION-FILE-AS",
                                 "X-MOZILLA-HTML",
                                 "X-MS-OL-DESIGN",
                                 "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
                                 "X-MS-CARDPICTURE"})
    if (name == known) return true;
  return false;
}

bool follows_its_group(std::string_view name) {
  return name == "X-ABLABEL" || name == "X-ABADR";
}

std::string phone_label_of(std::string_view value) {
  if (value.starts_with("_$!<") && value.ends_with(">!$_") && value.size() > 8)
    return std::string(value.substr(4, value.size() - 8));
  return std::string(value);
}

std::string property_label(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"TZ", "Time zone"},    {"LANG", "Language"},     {"GEO", "Location"},
      {"CALURI", "Calendar"}, {"FBURL", "Free-busy"},   {"X-ABRELATEDNAMES", "Related"},
      {"X-ABDATE", "Date"},   {"X-MS-IMADDRESS", "IM"}, {"CALADRURI", "Calendar address"}};
  for (const auto& [known, label] : kLabels)
    if (name == known) return std::string(label);
  if (name.starts_with("X-")) {
    name.remove_prefix(2);
    for (std::string_view program : {"EVOLUTION-", "MS-", "MOZILLA-", "KADDRESSBOOK-", "ANDROID-"})
      if (name.starts_with(program) && name.size() > program.size())
        name.remove_prefix(program.size());
  }
  std::string label(name);
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '-') label[i] = ' ';
    if (i > 0 && label[i] >= 'A' && label[i] <= 'Z')
      label[i] = static_cast<char>(label[i] - 'A' + 'a');
  }
  return label;
}

bool looks_like_email_address(std::string_view text) {
  const std::size_t at = text.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
         text.find_first_of(" \t") == std::string_view::npos;
}

bool looks_like_phone_number(std::string_view text) {
  std::size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (std::string_view(" +-().#*/").find(c) == std::string_view::npos)
      return false;
  }
  return digits >= 3;
}

}  // namespace kithly::exchange
