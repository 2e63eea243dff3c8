#include "exchange/vcard_person_lines.h"

#include <algorithm>
#include <cstdio>

#include "base/code_page_437.h"
#include "base/dates.h"
#include "exchange/content_lines.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"

namespace kithly::exchange {

namespace {

std::string utf8(std::string_view cp437) {
  return base::cp437_to_utf8(cp437);
}

template <std::size_t N>
std::string text_of(const base::Text<N>& field) {
  return utf8(field.clip());
}

std::string without_blanks_around(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string type(const std::string& value) {
  return ";TYPE=" + value;
}

// The TYPE of a phone whose label names one of vCard's kinds of phone.
std::optional<std::string> phone_type(MemoFact fact) {
  switch (fact) {
    case MemoFact::mobile:
      return "cell";
    case MemoFact::home_phone:
      return "home";
    case MemoFact::work_phone:
      return "work";
    case MemoFact::fax:
      return "fax";
    case MemoFact::pager:
      return "pager";
    case MemoFact::phone:
      return "voice";
    default:
      return std::nullopt;
  }
}

std::string birthday_value(std::int32_t day, VcardVersion version) {
  base::Date date = base::from_day_number(day);
  char text[16];
  bool four = version == VcardVersion::v4_0;
  if (date.year == 1900)
    std::snprintf(text, sizeof text, four ? "--%02d%02d" : "--%02d-%02d", date.month, date.day);
  else
    std::snprintf(text, sizeof text, four ? "%04d%02d%02d" : "%04d-%02d-%02d", date.year,
                  date.month, date.day);
  return text;
}

bool same_group(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The property of a labelled line of a known fact; nullopt when it has none.
std::optional<std::string> fact_property(MemoFact fact, const std::string& value) {
  if (std::optional<std::string> kind = phone_type(fact))
    return "TEL" + type(*kind) + ":" + escaped_text(value);
  const char* name = fact == MemoFact::email      ? "EMAIL"
                     : fact == MemoFact::web      ? "URL"
                     : fact == MemoFact::nickname ? "NICKNAME"
                     : fact == MemoFact::title    ? "TITLE"
                                                  : nullptr;
  if (!name) return std::nullopt;
  return std::string(name) + (fact == MemoFact::email ? type("internet") : "") + ":" +
         escaped_text(value);
}

}  // namespace

PersonLines::PersonLines(const book::NamesBuffer& person, VcardVersion version)
    : person_(person), version_(version) {}

std::string PersonLines::full_name(std::string_view uid) const {
  std::string name = without_blanks_around(text_of(person_.FULL_NAME));
  if (name.empty()) name = text_of(person_.COMPANY);
  if (name.empty())
    if (std::vector<std::string> emails = email_addresses(person_.MEMO); !emails.empty())
      name = utf8(emails[0]);
  for (const base::Text<13>* phone :
       {&person_.H_PHONE, &person_.W_PHONE, &person_.PHONE_1, &person_.PHONE_2})
    if (name.empty()) name = text_of(*phone);
  const std::vector<std::string> lines = memo_lines(person_.MEMO);
  for (const std::string& line : lines)
    if (std::optional<LabelledLine> l = labelled(line);
        name.empty() && l && phone_type(memo_fact(l->label)))
      name = utf8(l->value);
  for (const std::string& line : lines)
    if (name.empty()) name = without_blanks_around(utf8(line));
  if (name.empty()) name = uid;
  return name;
}

std::vector<std::string> PersonLines::name(std::string_view uid) const {
  return {"FN:" + escaped_text(full_name(uid)), "N:" + escaped_text(text_of(person_.LNAME)) + ";" +
                                                    escaped_text(text_of(person_.FNAME)) + ";" +
                                                    escaped_text(text_of(person_.MNAME)) + ";;"};
}

std::vector<std::string> PersonLines::address(const std::optional<std::string>& country) const {
  if (person_.ADDRESS.blank() && person_.ADDRESS2.blank() && person_.CITY.blank() &&
      person_.STATE.blank() && person_.ZIP.blank() && !country)
    return {};
  return {"ADR" + type("home") + ":;" + escaped_text(text_of(person_.ADDRESS2)) + ";" +
          escaped_text(text_of(person_.ADDRESS)) + ";" + escaped_text(text_of(person_.CITY)) + ";" +
          escaped_text(text_of(person_.STATE)) + ";" + escaped_text(text_of(person_.ZIP)) + ";" +
          escaped_text(country.value_or(""))};
}

std::vector<std::string> PersonLines::phones(const std::vector<std::string>& taken) const {
  std::vector<std::string> lines;
  int groups = 0;
  auto phone = [&](const base::Text<13>& number, const std::string& kind,
                   const std::string& label) {
    if (number.blank()) return;
    std::string value = escaped_text(text_of(number));
    if (!kind.empty()) return lines.push_back("TEL" + type(kind + ",voice") + ":" + value);
    std::optional<std::string> labelled_kind = phone_type(memo_fact(label));
    if (label.empty() || labelled_kind)
      return lines.push_back("TEL" + type(labelled_kind.value_or("voice")) + ":" + value);
    std::string group;
    do group = "item" + std::to_string(++groups);
    while (std::any_of(taken.begin(), taken.end(),
                       [&](const std::string& t) { return same_group(t, group); }));
    lines.push_back(group + ".TEL" + type("voice") + ":" + value);
    lines.push_back(group + ".X-ABLABEL:" + escaped_text(label));
  };
  phone(person_.H_PHONE, "home", "");
  phone(person_.W_PHONE, "work", "");
  phone(person_.PHONE_1, "", text_of(person_.PHONE_LABEL1));
  phone(person_.PHONE_2, "", text_of(person_.PHONE_LABEL2));
  return lines;
}

std::vector<std::string> PersonLines::company() const {
  if (person_.COMPANY.blank()) return {};
  return {"ORG:" + escaped_text(text_of(person_.COMPANY))};
}

std::vector<std::string> PersonLines::category() const {
  if (person_.CATEGORY.blank()) return {};
  return {"CATEGORIES:" + escaped_text(text_of(person_.CATEGORY))};
}

std::vector<std::string> PersonLines::birthday() const {
  if (person_.BDAY == 0 || base::from_day_number(person_.BDAY).year == 0) return {};
  return {"BDAY:" + birthday_value(person_.BDAY, version_)};
}

MemoProperties PersonLines::memo(const std::vector<std::string>& lines,
                                 bool country_to_address) const {
  MemoProperties out;
  std::string note;
  bool noted = false;
  for (const std::string& memo_line : lines) {
    std::optional<LabelledLine> l = labelled(memo_line);
    MemoFact fact = l ? memo_fact(l->label) : MemoFact::other;
    if (fact == MemoFact::country && country_to_address && !out.country) {
      out.country = utf8(l->value);
      continue;
    }
    if (std::optional<std::string> property = fact_property(fact, l ? utf8(l->value) : "")) {
      out.facts.push_back(std::move(*property));
      continue;
    }
    note += (noted ? "\n" : "") + utf8(memo_line);
    noted = true;
  }
  if (!note.empty()) out.note = "NOTE:" + escaped_text(note);
  return out;
}

}  // namespace kithly::exchange
