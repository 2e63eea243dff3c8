#include "exchange/vcard_import.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/dates.h"
#include "base/utf8.h"
#include "book/derived_fields.h"
#include "exchange/card_memo.h"
#include "exchange/field_text.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"
#include "exchange/phone_numbers.h"
#include "exchange/vcard_values.h"

namespace kithly::exchange {

namespace {

std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A one-line value for a field: tabs as blanks, without blanks around it.
std::string field_value(std::string_view value) {
  std::string text(value);
  std::replace(text.begin(), text.end(), '\t', ' ');
  return trimmed_text(text);
}

// The words of a name, a comma after one left out ("Smith, Anne").
void add_words(std::set<std::string>& words, std::string_view name) {
  while (!name.empty()) {
    const std::size_t blank = std::min(name.find(' '), name.size());
    std::string_view word = name.substr(0, blank);
    if (word.ends_with(',')) word.remove_suffix(1);
    if (!word.empty()) words.emplace(word);
    name.remove_prefix(std::min(blank + 1, name.size()));
  }
}

// Whether `middle` is more than an initial, with or without its full stop.
bool more_than_an_initial(std::string_view middle) {
  base::utf8::take(middle);
  return !middle.empty() && middle != ".";
}

class CardReader {
 public:
  CardReader(const Vcard& card, std::size_t number, TextConversion& conversion,
             const VcardReading& to)
      : card_(card),
        number_(number),
        conversion_(conversion),
        to_(to),
        stored_(stored_card_of(card)),
        memo_kind_(card.properties.size(), false) {}

  void read() {
    look_over();
    for (std::size_t i = 0; i < card_.properties.size(); ++i) take(i, card_.properties[i]);
    if (!has_name_property_ && full_name_from_ && names_a_person(full_name_)) name_from_full_name();
    book::derive_full_name(person_);
    full_name_line();
    const PlacedMemo memo = placed_memo();
    set_memo_lines(person_.MEMO, memo.lines);
    book::derive_birthday_fields(person_);
    book::derive_csz(person_);
    if (!person_.CATEGORY.blank()) book::mark_category_accepted(person_);
    settle_owners(memo);
    stored_.memo = memo.made;
    stored_.seen = group_sums(person_);
    if (to_.person) to_.person(person_, stored_, number_);
  }

 private:
  // What the card says of itself before its properties are taken one by one.
  void look_over() {
    for (std::size_t i = 0; i < card_.properties.size(); ++i) {
      const VcardProperty& p = card_.properties[i];
      if (p.name == "FN" && !full_name_from_) {
        full_name_ = one_line(unescape_vcard_text(p.value));
        full_name_from_ = i;
      } else if (p.name == "N") {
        if (!has_name_property_) {
          std::vector<std::string> parts = split_vcard_value(p.value, ';');
          parts.resize(2);
          shown_name_ = joined({parts[1], parts[0]}, " ");
        }
        has_name_property_ = true;
      } else if (p.name == "ORG" && company_.empty()) {
        company_ = one_line(split_vcard_value(p.value, ';')[0]);
      } else if (p.name == "UID" && stored_.uid.empty()) {
        stored_.uid = trimmed_text(p.value);
      }
    }
    if (!full_name_.empty()) shown_name_ = full_name_;
  }

  // Whether FN names a person: not an e-mail address or a phone number, nor what another
  // property says (the company, a line of the note, the UID), as cards without a name give
  // it, an export of KITHLY's among them.
  bool names_a_person(const std::string& name) const {
    if (name.empty() || name == company_ || looks_like_email_address(name) ||
        looks_like_phone_number(name))
      return false;
    for (const VcardProperty& p : card_.properties) {
      if (p.embedded || p.name == "FN" || p.name == "N") continue;
      const std::string text = unescape_vcard_text(p.value);
      for (const std::string& line : split_lines(text))
        if (trimmed_text(line) == name) return false;
      if (p.name == "TEL" && one_line(text) == "tel:" + name) return false;
    }
    return true;
  }

  std::string card_name() const {
    std::string name = "card " + std::to_string(number_);
    return shown_name_.empty() ? name : name + " (" + shown_name_ + ")";
  }

  // Each notice once a card: a value cut at its field is converted for its memo line too.
  void notice(std::size_t from, const std::string& text) {
    const VcardProperty& p = card_.properties[from];
    std::string notice =
        card_name() + ", line " + std::to_string(p.line) + ", " + p.name + ": " + text;
    if (to_.notice && noticed_.insert(notice).second) to_.notice(notice);
  }

  // Code page 437 for the record; what does not convert is left out and said.
  std::string cp437(std::size_t from, std::string_view utf8) {
    std::string problem;
    const std::size_t changes = conversion_.changes.size();
    std::string bytes = cp437_of(utf8, conversion_, problem);
    for (std::size_t i = changes; i < conversion_.changes.size(); ++i)
      notice(from, conversion_.changes[i]);
    if (!problem.empty()) notice(from, problem + ", left out");
    return bytes;
  }

  void labelled(std::size_t from, std::string_view label, std::string_view value) {
    if (!value.empty()) labelled_.push_back({labelled_line(label, value), from});
  }

  // Puts `value` into the blank `target`, cut at its width; true when it was cut.
  template <std::size_t N>
  bool fit(std::size_t from, base::Text<N>& target, const std::string& value, bool upper) {
    if (value.empty()) return false;
    std::string bytes = cp437(from, value);
    const bool cut = bytes.size() > N;
    if (cut) bytes = cp437_cut(value, N, conversion_);
    target = upper ? upper_case(bytes) : bytes;
    return cut;
  }

  // A field gets the value (the form drops blanks around it); a value that the field cannot
  // hold whole, or that finds the field taken, goes whole to a labelled line as well.
  template <std::size_t N>
  void field(std::size_t from, base::Text<N>& target, std::string_view label,
             std::string_view given, bool upper = false) {
    const std::string value = field_value(given);
    if (value.empty()) return;
    if (!target.blank() || fit(from, target, value, upper)) labelled(from, label, value);
  }

  void take(std::size_t i, const VcardProperty& p) {
    if (p.embedded || is_kept_unshown(p.name) || follows_its_group(p.name)) return;
    if (p.name == "FN") {
      stored_.owners[i] = FieldGroup::name;
      return;
    }
    if (p.name == "N") return take_name(i, p);
    if (p.name == "ADR") return take_address(i, p);
    if (p.name == "TEL") return take_phone(i, p);
    if (p.name == "ORG") return take_company(i, p);
    if (p.name == "CATEGORIES") return take_categories(i, p);
    if (p.name == "BDAY") return take_birthday(i, p);
    memo_kind_[i] = true;
    const std::string text = unescape_vcard_text(p.value);
    if (p.name == "NOTE") {
      for (const std::string& line : split_lines(text)) notes_.push_back({line, i});
      return;
    }
    if (p.name == "EMAIL") return labelled(i, memo_label(MemoFact::email), one_line(text));
    if (p.name == "URL") return labelled(i, memo_label(MemoFact::web), one_line(text));
    if (p.name == "NICKNAME") return labelled(i, memo_label(MemoFact::nickname), one_line(text));
    if (p.name == "TITLE") return labelled(i, memo_label(MemoFact::title), one_line(text));
    if (p.name == "IMPP") return labelled(i, "IM", one_line(text));
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    if (p.name == "X-ANDROID-CUSTOM" && parts.size() > 1) {
      // Android's own kinds of data, named by their type: "vnd.android.cursor.item/nickname".
      for (auto [type, label] : {std::pair{"/nickname", memo_label(MemoFact::nickname)},
                                 std::pair{"/relation", std::string_view("Related")},
                                 std::pair{"/contact_event", std::string_view("Date")}})
        if (parts[0].ends_with(type)) return labelled(i, label, one_line(parts[1]));
    }
    const std::string label = group_label(p);
    labelled(i, label.empty() ? property_label(p.name) : label, one_line(joined(parts, ", ")));
  }

  void take_name(std::size_t i, const VcardProperty& p) {
    stored_.owners[i] = FieldGroup::name;
    std::vector<std::string> parts;
    for (std::string_view part : vcard_parts(p.value, ';'))
      parts.push_back(one_line(joined(split_vcard_value(part, ','), " ")));
    parts.resize(5);
    const std::string& family = parts[0];
    const std::string& given = parts[1];
    const std::string& middle = parts[2];
    if (name_words_.empty())
      for (const std::string& part : parts) add_words(name_words_, part);
    field(i, person_.LNAME, "Last name", family);
    field(i, person_.FNAME, "First name", given);
    // The record keeps an initial; a whole middle name goes to the memo as well.
    std::string_view rest = middle;
    base::utf8::take(rest);
    const std::string initial = middle.substr(0, middle.size() - rest.size());
    const bool taken = !person_.MNAME.blank();
    if ((!initial.empty() && (taken || fit(i, person_.MNAME, initial, true))) ||
        more_than_an_initial(middle))
      labelled(i, "Middle name", middle);
    labelled(i, "Prefix", parts[3]);
    labelled(i, "Suffix", parts[4]);
  }

  // A card without N: the last word of FN as the last name, the rest as the first.
  void name_from_full_name() {
    const std::size_t from = *full_name_from_;
    const std::size_t blank = full_name_.rfind(' ');
    const std::string family =
        blank == std::string::npos ? full_name_ : full_name_.substr(blank + 1);
    const std::string given = blank == std::string::npos ? "" : full_name_.substr(0, blank);
    add_words(name_words_, full_name_);
    field(from, person_.LNAME, "Last name", family);
    field(from, person_.FNAME, "First name", given);
  }

  // FN goes to the memo only when it says more than the names: when it is not the full
  // name the record makes of them, and has a word that is none of theirs.
  void full_name_line() {
    if (!full_name_from_ || !names_a_person(full_name_)) return;
    const std::size_t changes = conversion_.changes.size();
    std::string problem;
    const std::string said = trimmed_text(cp437_of(full_name_, conversion_, problem));
    conversion_.changes.resize(changes);
    if (said == trimmed_text(person_.FULL_NAME.clip())) return;
    std::set<std::string> words;
    add_words(words, full_name_);
    if (std::includes(name_words_.begin(), name_words_.end(), words.begin(), words.end())) return;
    labelled(*full_name_from_, "Full name", full_name_);
  }

  // The street's lines, then the extended address, then the post-office box.
  static std::vector<std::string> address_lines(const std::vector<std::string>& parts) {
    std::vector<std::string> lines;
    for (std::size_t part : {2, 1, 0})
      for (const std::string& line : split_lines(parts[part]))
        if (std::string text = field_value(line); !text.empty()) lines.push_back(text);
    return lines;
  }

  void take_address(std::size_t i, const VcardProperty& p) {
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    parts.resize(7);
    std::vector<std::string> lines = address_lines(parts);
    for (std::size_t part = 3; part < 6; ++part) parts[part] = field_value(one_line(parts[part]));
    if (took_address_) {
      memo_kind_[i] = true;
      lines.insert(lines.end(), parts.begin() + 3, parts.end() - 1);
      lines.push_back(one_line(parts[6]));
      const char* label = p.has_type("home")   ? "Home address"
                          : p.has_type("work") ? "Work address"
                                               : "Address";
      return labelled(i, label, joined(lines, ", "));
    }
    took_address_ = true;
    stored_.owners[i] = FieldGroup::address;
    bool whole = lines.size() <= 2;
    lines.resize(std::max<std::size_t>(lines.size(), 2));
    whole = !fit(i, person_.ADDRESS, lines[0], false) && whole;
    whole = !fit(i, person_.ADDRESS2, lines[1], false) && whole;
    whole = !fit(i, person_.CITY, parts[3], false) && whole;
    whole = !fit(i, person_.STATE, parts[4], true) && whole;
    whole = !fit(i, person_.ZIP, parts[5], false) && whole;
    if (!whole) {
      lines.insert(lines.end(), parts.begin() + 3, parts.end() - 1);
      labelled(i, "Address", joined(lines, ", "));
    }
    labelled(i, memo_label(MemoFact::country), one_line(parts[6]));
  }

  // The X-ABLabel of the property's group, if it has one.
  std::string group_label(const VcardProperty& p) const {
    if (p.group.empty()) return "";
    for (const VcardProperty& other : card_.properties)
      if (other.name == "X-ABLABEL" && other.group == p.group)
        return phone_label_of(one_line(unescape_vcard_text(other.value)));
    return "";
  }

  void take_phone(std::size_t i, const VcardProperty& p) {
    std::string number = one_line(unescape_vcard_text(p.value));
    if (number.starts_with("tel:")) number.erase(0, 4);
    std::string label = group_label(p);
    const bool fax = p.has_type("fax");
    const std::optional<std::string> fitted = phone_in_picture(number);
    auto into = [&](base::Text<13>& phone) {
      phone = *fitted;
      stored_.owners[i] = FieldGroup::phones;
    };
    if (fitted && label.empty() && !fax && p.has_type("home") && person_.H_PHONE.blank())
      return into(person_.H_PHONE);
    if (fitted && label.empty() && !fax && p.has_type("work") && person_.W_PHONE.blank())
      return into(person_.W_PHONE);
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
        const std::string bytes = cp437(i, label);
        if (bytes.size() > book::NamesRecord{}.PHONE_LABEL1.size()) break;
        *phone_label = bytes;
        return into(*phone);
      }
    }
    memo_kind_[i] = true;
    const std::string memo_label_text = label == "Home"   ? "Home phone"
                                        : label == "Work" ? "Work phone"
                                        : label.empty()   ? "Phone"
                                                          : label;
    labelled(i, memo_label_text, number);
  }

  void take_company(std::size_t i, const VcardProperty& p) {
    std::vector<std::string> parts = split_vcard_value(p.value, ';');
    for (std::string& part : parts) part = one_line(part);
    if (took_company_) {
      memo_kind_[i] = true;
      return labelled(i, "Company", joined(parts, ", "));
    }
    took_company_ = true;
    stored_.owners[i] = FieldGroup::company;
    field(i, person_.COMPANY, "Company", parts[0]);
    parts.erase(parts.begin());
    labelled(i, "Department", joined(parts, ", "));
  }

  void take_categories(std::size_t i, const VcardProperty& p) {
    std::vector<std::string> parts;
    for (const std::string& part : split_vcard_value(p.value, ','))
      if (std::string name = field_value(one_line(part)); !name.empty()) parts.push_back(name);
    if (took_categories_) {
      memo_kind_[i] = true;
      return labelled(i, "Categories", joined(parts, ", "));
    }
    took_categories_ = true;
    stored_.owners[i] = FieldGroup::category;
    if (parts.empty()) return;
    // A category cut at the field's width is named whole with the others.
    if (!fit(i, person_.CATEGORY, parts[0], true)) parts.erase(parts.begin());
    labelled(i, "Categories", joined(parts, ", "));
  }

  void take_birthday(std::size_t i, const VcardProperty& p) {
    const std::string text = one_line(unescape_vcard_text(p.value));
    const std::optional<VcardBirthday> date =
        vcard_birthday(text, !p.parameter("X-APPLE-OMIT-YEAR").empty());
    const std::int32_t day = date ? base::to_day_number(date->year, date->month, date->day) : 0;
    if (day != 0 && !took_birthday_) {
      took_birthday_ = true;
      person_.BDAY = day;
      stored_.owners[i] = FieldGroup::birthday;
      return;
    }
    memo_kind_[i] = true;
    // The field keeps a birthday without a year as one of 1900, which had no 29 February.
    const bool leap_day = date && !date->year_given && date->month == 2 && date->day == 29;
    labelled(i, "Birthday", leap_day ? "--02-29" : text);
  }

  // The labelled lines first: those that complete a field (a name, an address cut) in the
  // order of their properties, then the others in theirs; then the note.
  PlacedMemo placed_memo() {
    std::stable_sort(
        labelled_.begin(), labelled_.end(), [this](const MemoText& a, const MemoText& b) {
          return std::pair(memo_kind_[a.from], a.from) < std::pair(memo_kind_[b.from], b.from);
        });
    std::vector<MemoEntry> entries;
    for (const MemoText& line : labelled_) {
      std::string text = cp437(line.from, without_tabs(line.text));
      // A value of which nothing converted makes no line.
      const std::size_t label_end = text.find(": ");
      if (label_end != std::string::npos &&
          text.find_first_not_of(' ', label_end + 2) != std::string::npos)
        entries.push_back({std::move(text), line.from, true});
    }
    std::size_t last_note = notes_.size();
    while (last_note > 0 &&
           notes_[last_note - 1].text.find_first_not_of(" \t") == std::string::npos)
      --last_note;
    for (std::size_t i = 0; i < last_note; ++i)
      entries.push_back(
          {cp437(notes_[i].from, without_tabs(notes_[i].text)), notes_[i].from, false});
    return place_memo(entries, card_.properties.size());
  }

  // A property shown only in the memo is the memo's when all its lines found room; an
  // X-ABLabel goes with the property it labels, and a LABEL (an address as printed on an
  // envelope) with the address.
  void settle_owners(const PlacedMemo& memo) {
    for (std::size_t i = 0; i < memo_kind_.size(); ++i)
      if (memo_kind_[i])
        stored_.owners[i] =
            memo.line_count[i] > 0 && memo.whole[i] ? FieldGroup::memo : FieldGroup::none;
    for (std::size_t i = 0; i < card_.properties.size(); ++i) {
      const VcardProperty& p = card_.properties[i];
      if (p.name == "LABEL" && took_address_) stored_.owners[i] = FieldGroup::address;
      if (!follows_its_group(p.name) || p.group.empty()) continue;
      for (std::size_t j = 0; j < card_.properties.size(); ++j) {
        const VcardProperty& other = card_.properties[j];
        if (other.group == p.group && !follows_its_group(other.name)) {
          stored_.owners[i] = stored_.owners[j];
          break;
        }
      }
    }
  }

  struct MemoText {
    std::string text;  // UTF-8
    std::size_t from;
  };

  const Vcard& card_;
  std::size_t number_;
  TextConversion& conversion_;
  const VcardReading& to_;
  book::NamesBuffer person_;
  StoredCard stored_;
  std::vector<bool> memo_kind_;  // shown only in the memo
  std::string full_name_, company_;
  std::optional<std::size_t> full_name_from_;
  std::string shown_name_;  // FN, else the first and last name of N
  std::set<std::string> noticed_;
  std::set<std::string> name_words_;  // of the names as the card gives them, before any cut
  bool has_name_property_ = false;
  bool took_address_ = false, took_company_ = false, took_categories_ = false;
  bool took_birthday_ = false;
  std::vector<MemoText> labelled_, notes_;
};

}  // namespace

std::string left_out_message(const VcardFileError& error) {
  std::string text = "line " + std::to_string(error.line) + ": " + error.message;
  if (error.card != 0 && error.card != error.line)
    text += " (the card of line " + std::to_string(error.card) + " is left out)";
  return text;
}

void read_vcard_people(TextSource& text, TextConversion& conversion, const VcardReading& to) {
  VcardReader reader(text, to.left_out_text);
  Vcard card;
  std::size_t number = 0;
  for (VcardReader::Result r; (r = reader.next(card)) != VcardReader::Result::end;) {
    if (r == VcardReader::Result::error) {
      if (to.left_out) to.left_out(reader.error());
      continue;
    }
    read_card_person(card, ++number, conversion, to);
  }
}

void read_card_person(const Vcard& card, std::size_t number, TextConversion& conversion,
                      const VcardReading& to) {
  CardReader(card, number, conversion, to).read();
  // The changes were handed on as notices, card by card.
  conversion.changes.clear();
}

}  // namespace kithly::exchange
