#include "exchange/contact_csv_card.h"

#include <algorithm>
#include <charconv>

#include "exchange/contact_csv_dates.h"
#include "exchange/kept_csv_column.h"
#include "exchange/vcard_values.h"

namespace kithly::exchange {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

ContactRow::ContactRow(std::vector<std::string> header) : header_(std::move(header)) {
  for (std::size_t c = 0; c < header_.size(); ++c) {
    const std::string column = lower_case(trimmed(header_[c]));
    columns_.emplace(column, c);  // a repeated name: the first
    // "<kind> N - <part>"
    const std::size_t dash = column.find(" - ");
    if (dash == std::string::npos || dash == 0) continue;
    const std::size_t space = column.rfind(' ', dash - 1);
    if (space == std::string::npos || space == 0) continue;
    int n = 0;
    auto [end, ec] = std::from_chars(column.data() + space + 1, column.data() + dash, n);
    if (ec == std::errc() && end == column.data() + dash && n > 0)
      numbers_[column.substr(0, space)].push_back(n);
  }
  for (auto& [kind, numbers] : numbers_) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  }
}

void ContactRow::start(const std::vector<std::string>& fields, std::size_t line) {
  fields_ = &fields;
  line_ = line;
  taken_.assign(header_.size(), false);
  dropped_.assign(header_.size(), false);
}

std::string ContactRow::take(std::string_view column) {
  auto found = columns_.find(lower_case(column));
  if (found == columns_.end()) return "";
  taken_[found->second] = true;
  return peek(column);
}

std::string ContactRow::peek(std::string_view column) const {
  auto found = columns_.find(lower_case(column));
  if (found == columns_.end() || found->second >= fields_->size() || dropped_[found->second])
    return "";
  return std::string(trimmed((*fields_)[found->second]));
}

void ContactRow::drop(std::string_view column, std::string_view nothing) {
  auto found = columns_.find(lower_case(column));
  if (found == columns_.end() || found->second >= fields_->size()) return;
  if (lower_case(trimmed((*fields_)[found->second])) == lower_case(nothing))
    taken_[found->second] = dropped_[found->second] = true;
}

std::vector<int> ContactRow::numbers(std::string_view kind) const {
  auto found = numbers_.find(lower_case(kind));
  return found == numbers_.end() ? std::vector<int>{} : found->second;
}

bool ContactRow::fits_header(const std::vector<std::string>& fields) const {
  if (fields.size() < header_.size()) return false;
  for (std::size_t c = header_.size(); c < fields.size(); ++c)
    if (!blank(fields[c])) return false;
  return true;
}

std::vector<VcardProperty> ContactRow::left_over() const {
  std::vector<VcardProperty> kept;
  for (std::size_t c = 0; c < header_.size() && c < fields_->size(); ++c)
    if (!taken_[c] && !blank((*fields_)[c]))
      kept.push_back(kept_csv_column(header_[c], (*fields_)[c], line_));
  return kept;
}

void ContactCard::name(std::string family, std::string given, std::string middle,
                       std::string prefix, std::string suffix) {
  name_parts_ = {std::move(family), std::move(given), std::move(middle), std::move(prefix),
                 std::move(suffix)};
  named_ = named_ || !name_parts_[0].empty() || !name_parts_[1].empty() || !name_parts_[2].empty();
}

void ContactCard::full_name(std::string text) {
  if (text.empty()) return;
  full_name_ = std::move(text);
  named_ = true;
}

void ContactCard::organization(std::string_view company, std::string_view department) {
  if (company.empty() && department.empty()) return;
  if (company_.empty()) company_ = std::string(company);
  std::string value = vcard_text(company);
  if (!department.empty()) value += ";" + vcard_text(department);
  written("ORG", std::move(value));
}

void ContactCard::text(std::string_view property, std::string_view value,
                       std::vector<std::pair<std::string, std::string>> parameters) {
  if (value.empty()) return;
  written(property, vcard_text(value), std::move(parameters));
}

void ContactCard::written(std::string_view property, std::string value,
                          std::vector<std::pair<std::string, std::string>> parameters) {
  VcardProperty p;
  p.line = line_;
  p.name = std::string(property);
  p.parameters = std::move(parameters);
  p.value = std::move(value);
  properties_.push_back(std::move(p));
}

void ContactCard::typed(std::string_view property, std::string value, const ValueKind& kind,
                        std::vector<std::pair<std::string, std::string>> parameters) {
  if (value.empty()) return;
  std::vector<std::pair<std::string, std::string>> all;
  if (!kind.types.empty()) all.emplace_back("TYPE", kind.types);
  if (kind.preferred) all.emplace_back("PREF", "1");
  all.insert(all.end(), parameters.begin(), parameters.end());
  written(property, std::move(value), std::move(all));
  if (kind.label.empty()) return;
  const std::string group = "item" + std::to_string(++labels_);
  properties_.back().group = group;
  written("X-ABLABEL", vcard_text(kind.label));
  properties_.back().group = group;
}

void ContactCard::phone(std::string_view number, const ValueKind& kind) {
  if (number.empty()) return;
  if (!has_phone_) first_phone_ = std::string(number);
  has_phone_ = true;
  typed("TEL", vcard_text(number), kind);
}

void ContactCard::email(std::string_view address, const ValueKind& kind) {
  if (address.empty()) return;
  if (first_email_.empty()) first_email_ = std::string(address);
  typed("EMAIL", vcard_text(address), kind);
}

void ContactCard::address(const ValueKind& kind, std::string_view po_box, std::string_view extended,
                          std::string_view street, std::string_view city, std::string_view region,
                          std::string_view code, std::string_view country,
                          std::string_view formatted) {
  const bool parts = !(po_box.empty() && extended.empty() && street.empty() && city.empty() &&
                       region.empty() && code.empty() && country.empty());
  if (!parts && formatted.empty()) return;
  if (!parts) street = formatted;
  std::string value = vcard_text(po_box);
  for (std::string_view part : {extended, street, city, region, code, country})
    value += ";" + vcard_text(part);
  std::vector<std::pair<std::string, std::string>> parameters;
  if (parts && !formatted.empty())
    parameters.emplace_back("LABEL", vcard_parameter_text(formatted));
  typed("ADR", std::move(value), kind, std::move(parameters));
}

void ContactCard::date(std::string_view property, std::string_view value) {
  if (value.empty()) return;
  if (std::optional<std::string> date = vcard_date(value))
    written(property, std::move(*date));
  else
    written(property, vcard_text(value), {{"VALUE", "text"}});
}

void ContactCard::categories(const std::vector<std::string>& names) {
  std::string value;
  for (const std::string& name : names)
    if (!name.empty()) value += (value.empty() ? "" : ",") + vcard_text(name);
  if (!value.empty()) written("CATEGORIES", std::move(value));
}

void ContactCard::add(VcardProperty property) {
  properties_.push_back(std::move(property));
}

Vcard ContactCard::card() const {
  Vcard card;
  card.line = line_;
  card.version = "4.0";
  auto first = [this](std::string_view name, std::string value) {
    VcardProperty p;
    p.line = line_;
    p.name = std::string(name);
    p.value = std::move(value);
    return p;
  };
  std::vector<std::string> parts = name_parts_;
  parts.resize(5);
  const bool has_name_part =
      std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return !p.empty(); });
  std::string shown = full_name_;
  if (shown.empty()) shown = joined({parts[1], parts[2], parts[0]}, " ");
  for (const std::string* other : {&company_, &first_phone_, &first_email_})
    if (shown.empty()) shown = *other;
  if (has_name_part) {
    std::string n;
    for (std::size_t i = 0; i < parts.size(); ++i) n += (i ? ";" : "") + vcard_text(parts[i]);
    card.properties.push_back(first("N", std::move(n)));
  }
  if (!shown.empty()) card.properties.push_back(first("FN", vcard_text(shown)));
  card.properties.insert(card.properties.end(), properties_.begin(), properties_.end());
  return card;
}

std::vector<std::string> several_values(std::string_view cell) {
  std::vector<std::string> values;
  constexpr std::string_view kBetween = " ::: ";
  for (std::size_t at; (at = cell.find(kBetween)) != std::string_view::npos;) {
    if (std::string_view value = trimmed(cell.substr(0, at)); !value.empty())
      values.emplace_back(value);
    cell.remove_prefix(at + kBetween.size());
  }
  if (std::string_view value = trimmed(cell); !value.empty()) values.emplace_back(value);
  return values;
}

}  // namespace kithly::exchange
