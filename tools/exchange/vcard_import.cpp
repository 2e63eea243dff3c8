#include "exchange/vcard_import.h"

#include <optional>

#include "base/dates.h"
#include "base/utf8.h"
#include "book/derived_fields.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"
#include "exchange/phone_numbers.h"
#include "exchange/vcard_reader.h"

namespace kithly::exchange {

namespace {

// Properties that only describe the card itself.
bool is_card_metadata(std::string_view name) {
  for (std::string_view known : {"PRODID", "UID", "REV", "CLIENTPIDMAP", "X-ABLABEL", "X-ABUID",
                                 "SORT-STRING", "NAME", "PROFILE", "SOURCE", "KIND"})
    if (name == known) return true;
  return false;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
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
  return join(lines, ", ");
}

std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A label for a property the record has no field or known label for: "Anniversary".
std::string property_label(std::string_view name) {
  std::string label(name);
  for (std::size_t i = 1; i < label.size(); ++i)
    if (label[i] >= 'A' && label[i] <= 'Z') label[i] = static_cast<char>(label[i] - 'A' + 'a');
  return label;
}

// BDAY as a day number: YYYYMMDD, YYYY-MM-DD (a time after it left out), and without a
// year --MMDD or --MM-DD, stored as year 1900; 0 when it is none of these.
std::int32_t birthday(std::string_view value, bool year_omitted) {
  std::string digits;
  bool yearless = value.starts_with("--");
  if (yearless) value.remove_prefix(2);
  if (std::size_t t = value.find('T'); t != std::string_view::npos) value = value.substr(0, t);
  for (char c : value) {
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c != '-')
      return 0;
  }
  if (yearless && digits.size() == 4) digits = "1900" + digits;
  if (digits.size() != 8) return 0;
  int year = std::stoi(digits.substr(0, 4));
  if (year_omitted) year = 1900;
  return base::to_day_number(year, std::stoi(digits.substr(4, 2)), std::stoi(digits.substr(6, 2)));
}

class CardReader {
 public:
  CardReader(const Vcard& card, std::size_t number, TextConversion& conversion,
             const VcardReading& to)
      : card_(card), number_(number), conversion_(conversion), to_(to) {}

  std::optional<book::NamesBuffer> read() {
    for (const VcardProperty& p : card_.properties) {
      if (p.name == "FN") full_name_ = one_line(unescape_vcard_text(p.value));
      if (p.name == "N" && shown_name_.empty()) {
        std::vector<std::string> parts = split_vcard_value(p.value, ';');
        parts.resize(2);
        shown_name_ = join({parts[1], parts[0]}, " ");
      }
    }
    if (!full_name_.empty()) shown_name_ = full_name_;
    for (const VcardProperty& p : card_.properties) take(p);
    if (!have_name_ && !full_name_.empty() && full_name_ != company_) name_from_full_name();
    place_memo();
    if (failed_) return std::nullopt;
    book::derive_full_name(person_);
    book::derive_birthday_fields(person_);
    book::derive_csz(person_);
    if (!person_.CATEGORY.blank()) book::mark_category_accepted(person_);
    return person_;
  }

 private:
  struct MemoEntry {
    std::string text;  // UTF-8
    const VcardProperty* from;
  };

  std::string card_name() const {
    std::string name = "card " + std::to_string(number_);
    return shown_name_.empty() ? name : name + " (" + shown_name_ + ")";
  }

  void error(const VcardProperty& p, const std::string& message) {
    to_.card_error(card_name() + ", line " + std::to_string(p.line) + ", " + p.name + ": " +
                   message);
    failed_ = true;
  }

  std::optional<std::string> cp437(const VcardProperty& p, std::string_view utf8) {
    std::string problem;
    std::size_t changes = conversion_.changes.size();
    std::optional<std::string> bytes = to_cp437(utf8, conversion_, problem);
    if (!bytes) error(p, problem);
    for (std::size_t i = changes; i < conversion_.changes.size(); ++i)
      to_.notice(card_name() + ", line " + std::to_string(p.line) + ", " + p.name + ": " +
                 conversion_.changes[i]);
    return bytes;
  }

  void labelled(const VcardProperty& p, std::string_view label, std::string_view value) {
    if (!value.empty()) labelled_.push_back({labelled_line(label, value), &p});
  }

  // A field gets the value without blanks around it (the form drops leading ones) when it
  // fits; a longer value goes whole to a labelled line.
  template <std::size_t N>
  void field(const VcardProperty& p, base::Text<N>& target, std::string_view label,
             std::string value, bool upper = false) {
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    if (value.empty()) return;
    std::optional<std::string> bytes = cp437(p, value);
    if (!bytes) return;
    if (bytes->size() > N || !target.blank()) {
      labelled(p, label, value);
      return;
    }
    target = upper ? upper_case(*bytes) : *bytes;
  }

  void take(const VcardProperty& p) {
    if (is_card_metadata(p.name) || p.name == "FN") return;
    if (p.embedded) {
      to_.notice(card_name() + ", line " + std::to_string(p.line) + ", " + p.name +
                 ": embedded data is not kept");
      return;
    }
    std::string text = unescape_vcard_text(p.value);
    if (p.name == "N") return take_name(p);
    if (p.name == "ADR") return take_address(p);
    if (p.name == "TEL") return take_phone(p);
    if (p.name == "ORG") {
      std::vector<std::string> parts = split_vcard_value(p.value, ';');
      company_ = parts[0];
      field(p, person_.COMPANY, "Company", parts[0]);
      parts.erase(parts.begin());
      return labelled(p, "Department", join(parts, ", "));
    }
    if (p.name == "CATEGORIES") {
      std::vector<std::string> parts = split_vcard_value(p.value, ',');
      if (person_.CATEGORY.blank()) {
        field(p, person_.CATEGORY, "Categories", parts[0], true);
        parts.erase(parts.begin());
      }
      return labelled(p, "Categories", join(parts, ", "));
    }
    if (p.name == "BDAY") {
      std::int32_t day = birthday(text, !p.parameter("X-APPLE-OMIT-YEAR").empty());
      if (day != 0 && person_.BDAY == 0) {
        person_.BDAY = day;
        return;
      }
      return labelled(p, "Birthday", text);
    }
    if (p.name == "NOTE") {
      for (const std::string& line : split_lines(text)) notes_.push_back({line, &p});
      return;
    }
    if (p.name == "EMAIL") return labelled(p, memo_label(MemoFact::email), one_line(text));
    if (p.name == "URL") return labelled(p, memo_label(MemoFact::web), one_line(text));
    if (p.name == "NICKNAME") return labelled(p, memo_label(MemoFact::nickname), one_line(text));
    if (p.name == "TITLE") return labelled(p, memo_label(MemoFact::title), one_line(text));
    if (p.name == "PHOTO") return labelled(p, "Photo", one_line(text));
    if (p.name == "IMPP") return labelled(p, "IM", one_line(text));
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    labelled(p, property_label(p.name), one_line(join(parts, ", ")));
  }

  void take_name(const VcardProperty& p) {
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    parts.resize(5);
    for (std::string& part : parts) part = one_line(join(split_vcard_value(part, ','), " "));
    const std::string& family = parts[0];
    const std::string& given = parts[1];
    const std::string& middle = parts[2];
    have_name_ = have_name_ || !family.empty() || !given.empty();
    field(p, person_.LNAME, "Last name", family);
    field(p, person_.FNAME, "First name", given);
    // The record keeps an initial; a whole middle name goes to the memo as well.
    std::string_view rest = middle;
    base::utf8::take(rest);
    std::string initial = middle.substr(0, middle.size() - rest.size());
    if (!initial.empty()) field(p, person_.MNAME, "Middle name", initial, true);
    if (middle.substr(0, middle.find('.')).size() > 1) labelled(p, "Middle name", middle);
    labelled(p, "Prefix", parts[3]);
    labelled(p, "Suffix", parts[4]);
    std::vector<std::string> spelled = {given, middle, family};
    if (!full_name_.empty() && full_name_ != join(spelled, " ") &&
        full_name_ != join({given, initial.empty() ? "" : initial + ".", family}, " ") &&
        full_name_ != company_)
      labelled(p, "Full name", full_name_);
  }

  // A card without N: the last word of FN as the last name, the rest as the first.
  void name_from_full_name() {
    static const VcardProperty kFn = [] {
      VcardProperty fn;
      fn.name = "FN";
      return fn;
    }();
    const VcardProperty* fn = &kFn;
    for (const VcardProperty& p : card_.properties)
      if (p.name == "FN") fn = &p;
    std::size_t blank = full_name_.rfind(' ');
    if (blank == std::string::npos) {
      field(*fn, person_.LNAME, "Last name", full_name_);
      return;
    }
    field(*fn, person_.LNAME, "Last name", full_name_.substr(blank + 1));
    field(*fn, person_.FNAME, "First name", full_name_.substr(0, blank));
  }

  void take_address(const VcardProperty& p) {
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    parts.resize(7);
    std::vector<std::string> lines = split_lines(parts[2]);
    for (const std::string& extra : {parts[1], parts[0]})
      if (!extra.empty()) lines.push_back(extra);
    bool fits = person_.ADDRESS.blank() && person_.CITY.blank() && lines.size() <= 2;
    if (!fits) {
      std::vector<std::string> all = lines;
      all.insert(all.end(), parts.begin() + 3, parts.end());
      return labelled(p, "Address", join(all, ", "));
    }
    lines.resize(2);
    field(p, person_.ADDRESS, "Address", lines[0]);
    field(p, person_.ADDRESS2, "Address", lines[1]);
    field(p, person_.CITY, "City", parts[3]);
    field(p, person_.STATE, "State", parts[4], true);
    field(p, person_.ZIP, "Postal code", parts[5]);
    labelled(p, memo_label(MemoFact::country), parts[6]);
  }

  void take_phone(const VcardProperty& p) {
    std::string number = one_line(unescape_vcard_text(p.value));
    if (number.starts_with("tel:")) number.erase(0, 4);
    std::string label;
    if (!p.group.empty())
      for (const VcardProperty& other : card_.properties)
        if (other.name == "X-ABLABEL" && other.group == p.group)
          label = unescape_vcard_text(other.value);
    bool fax = p.has_type("fax");
    std::optional<std::string> fitted = phone_in_picture(number);
    if (fitted && label.empty() && !fax && p.has_type("home") && person_.H_PHONE.blank()) {
      person_.H_PHONE = *fitted;
      return;
    }
    if (fitted && label.empty() && !fax && p.has_type("work") && person_.W_PHONE.blank()) {
      person_.W_PHONE = *fitted;
      return;
    }
    if (label.empty())
      label = fax                   ? "Fax"
              : p.has_type("cell")  ? "Mobile"
              : p.has_type("pager") ? "Pager"
              : p.has_type("home")  ? "Home"
              : p.has_type("work")  ? "Work"
                                    : "";
    if (fitted) {
      for (auto [phone, phone_label] : {std::pair{&person_.PHONE_1, &person_.PHONE_LABEL1},
                                        std::pair{&person_.PHONE_2, &person_.PHONE_LABEL2}}) {
        if (!phone->blank()) continue;
        std::optional<std::string> bytes = cp437(p, label);
        if (!bytes || bytes->size() > book::NamesRecord{}.PHONE_LABEL1.size()) break;
        *phone = *fitted;
        *phone_label = *bytes;
        return;
      }
    }
    std::string memo_label_text = label == "Home"   ? "Home phone"
                                  : label == "Work" ? "Work phone"
                                  : label.empty()   ? "Phone"
                                                    : label;
    labelled(p, memo_label_text, number);
  }

  // The labelled lines first, then the note, wrapped at a word.
  void place_memo() {
    std::vector<std::string> lines;
    auto add = [&](const MemoEntry& entry, bool wrap) {
      std::optional<std::string> bytes = cp437(*entry.from, entry.text);
      if (!bytes) return;
      std::vector<std::string> wrapped = {*bytes};
      if (wrap) wrapped = wrap_memo_lines(wrapped);
      if (wrapped.empty()) wrapped.emplace_back();
      if (!wrap && bytes->size() > book::Memo::kLineWidth)
        return error(*entry.from, "the memo line \"" + entry.text + "\" is longer than " +
                                      std::to_string(book::Memo::kLineWidth) + " characters");
      for (const std::string& line : wrapped) {
        if (lines.size() == static_cast<std::size_t>(book::Memo::kLines)) {
          if (!failed_)
            error(*entry.from,
                  "the memo would have more than " + std::to_string(book::Memo::kLines) + " lines");
          failed_ = true;
          return;
        }
        lines.push_back(line);
      }
    };
    for (const MemoEntry& entry : labelled_) add(entry, false);
    std::size_t last_note = notes_.size();
    while (last_note > 0 && notes_[last_note - 1].text.find_first_not_of(' ') == std::string::npos)
      --last_note;
    for (std::size_t i = 0; i < last_note; ++i) add(notes_[i], true);
    set_memo_lines(person_.MEMO, lines);
  }

  const Vcard& card_;
  std::size_t number_;
  TextConversion& conversion_;
  const VcardReading& to_;
  book::NamesBuffer person_;
  std::string full_name_, company_;
  std::string shown_name_;  // FN, else the first and last name of N
  bool have_name_ = false;
  bool failed_ = false;
  std::vector<MemoEntry> labelled_, notes_;
};

}  // namespace

void read_vcard_people(TextSource& text, TextConversion& conversion, const VcardReading& to) {
  VcardReader reader(text);
  Vcard card;
  std::size_t number = 0;
  for (VcardReader::Result r; (r = reader.next(card)) != VcardReader::Result::end;) {
    if (r == VcardReader::Result::error) {
      to.file_error("line " + std::to_string(reader.error().line) + ": " + reader.error().message);
      continue;
    }
    read_card_person(card, ++number, conversion, to);
  }
}

void read_card_person(const Vcard& card, std::size_t number, TextConversion& conversion,
                      const VcardReading& to) {
  if (std::optional<book::NamesBuffer> person = CardReader(card, number, conversion, to).read())
    to.person(*person, number);
  // The changes were handed on as notices, card by card.
  conversion.changes.clear();
}

}  // namespace kithly::exchange
