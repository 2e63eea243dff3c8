/*
 * Builds one vCard from a person's record and memo. CardWriter::write() appends the properties to
 * out_ in order, but goes through the memo before the address, because the country comes from
 * there. Memo facts with a property of their own wait in fact_lines_ until the phone fields are
 * written, and the memo lines left over end up in NOTE. The writer never clears what it has
 * gathered, so each card needs its own, which vcard_of() makes.
 */
#include "exchange/vcard_export.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "base/cp437_text.h"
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

// A year of 1900 is written as no year: 15 March gives "--0315" in 4.0 and "--03-15" in 3.0. The
// same day in 1985 gives "19850315" or "1985-03-15".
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

// The TYPE of a further phone whose label names one of vCard's kinds of phone.
std::optional<std::string> phone_type(MemoFact fact) {
  // On nullopt fact_line() goes on to the other properties, and phone() writes the label out if
  // there is one.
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

std::string type(const std::string& value) {
  return ";TYPE=" + value;
}

class CardWriter {
 public:
  CardWriter(const book::NamesBuffer& person, VcardVersion version, std::uint32_t record_number)
      : person_(person), version_(version), record_number_(record_number) {}

  std::string write() {
    line("BEGIN:VCARD");
    line(version_ == VcardVersion::v4_0 ? "VERSION:4.0" : "VERSION:3.0");
    line("UID:" + uid());
    std::string full_name = text_of(person_.FULL_NAME);
    if (full_name.empty()) full_name = text_of(person_.COMPANY);
    line("FN:" + escaped_text(full_name));
    // N has five parts; the last two, prefixes and suffixes, are left empty.
    line("N:" + escaped_text(text_of(person_.LNAME)) + ";" + escaped_text(text_of(person_.FNAME)) +
         ";" + escaped_text(text_of(person_.MNAME)) + ";;");
    std::vector<std::string> notes;
    std::vector<std::string> countries;
    for (const std::string& memo_line : memo_lines(person_.MEMO)) {
      std::optional<LabelledLine> l = labelled(memo_line);
      MemoFact fact = l ? memo_fact(l->label) : MemoFact::other;
      // Only the first country goes to the address. A second one has no property in fact_line()
      // and so stays in the notes.
      if (fact == MemoFact::country && countries.empty())
        countries.push_back(utf8(l->value));
      else if (!fact_line(fact, l ? utf8(l->value) : ""))
        notes.push_back(utf8(memo_line));
    }
    address(countries.empty() ? "" : countries[0]);
    phone(person_.H_PHONE, "home", "");
    phone(person_.W_PHONE, "work", "");
    phone(person_.PHONE_1, "", text_of(person_.PHONE_LABEL1));
    phone(person_.PHONE_2, "", text_of(person_.PHONE_LABEL2));
    for (const std::string& p : fact_lines_) line(p);
    if (!person_.COMPANY.blank()) line("ORG:" + escaped_text(text_of(person_.COMPANY)));
    if (!person_.CATEGORY.blank()) line("CATEGORIES:" + escaped_text(text_of(person_.CATEGORY)));
    // A day number of 0, or one whose date has year 0, gives no BDAY line.
    if (person_.BDAY != 0 && base::from_day_number(person_.BDAY).year != 0)
      line("BDAY:" + birthday_value(person_.BDAY, version_));
    std::string note;
    for (std::size_t i = 0; i < notes.size(); ++i) note += (i ? "\n" : "") + notes[i];
    if (!note.empty()) line("NOTE:" + escaped_text(note));
    line("END:VCARD");
    return out_;
  }

 private:
  // The same record number, names and birthday give the same UID, so repeated exports agree, while
  // editing a name or the birthday normally changes it. The number alone would not do, since a
  // freed record can be used again for someone else; the 32-bit FNV-1a hash tells the two apart.
  std::string uid() const {
    std::uint32_t hash = 2166136261u;
    for (char c : person_.LNAME.str() + person_.FNAME.str() + std::to_string(person_.BDAY)) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    char text[48];
    std::snprintf(text, sizeof text, "kithly-%u-%08x", record_number_, hash);
    return text;
  }

  // Not folded: the 75-byte fold is only advised, and abook reads a folded line as cut
  // at its first break.
  void line(const std::string& content) { out_ += content + "\r\n"; }

  // The property of a labelled memo line of a known fact; false when it has none.
  bool fact_line(MemoFact fact, const std::string& value) {
    if (std::optional<std::string> kind = phone_type(fact)) {
      fact_lines_.push_back("TEL" + type(*kind) + ":" + escaped_text(value));
      return true;
    }
    const char* name = fact == MemoFact::email      ? "EMAIL"
                       : fact == MemoFact::web      ? "URL"
                       : fact == MemoFact::nickname ? "NICKNAME"
                       : fact == MemoFact::title    ? "TITLE"
                                                    : nullptr;
    if (!name) return false;
    fact_lines_.push_back(std::string(name) + (fact == MemoFact::email ? type("internet") : "") +
                          ":" + escaped_text(value));
    return true;
  }

  void address(const std::string& country) {
    // A country from the memo is enough for an ADR line.
    if (person_.ADDRESS.blank() && person_.ADDRESS2.blank() && person_.CITY.blank() &&
        person_.STATE.blank() && person_.ZIP.blank() && country.empty())
      return;
    // The first of the seven parts, the post office box, is empty; ADDRESS2 goes to the extended
    // address and ADDRESS to the street.
    line("ADR" + type("home") + ":;" + escaped_text(text_of(person_.ADDRESS2)) + ";" +
         escaped_text(text_of(person_.ADDRESS)) + ";" + escaped_text(text_of(person_.CITY)) + ";" +
         escaped_text(text_of(person_.STATE)) + ";" + escaped_text(text_of(person_.ZIP)) + ";" +
         escaped_text(country));
  }

  void phone(const base::Text<13>& number, const std::string& kind, const std::string& label) {
    if (number.blank()) return;
    std::string value = escaped_text(text_of(number));
    // H_PHONE and W_PHONE come with a kind and end here; the two further phones come with their
    // label instead.
    if (!kind.empty()) return line("TEL" + type(kind + ",voice") + ":" + value);
    std::optional<std::string> labelled_kind = phone_type(memo_fact(label));
    if (label.empty() || labelled_kind) {
      line("TEL" + type(labelled_kind.value_or("voice")) + ":" + value);
      return;
    }
    // The group name ties a label of no known kind to its number: the first such phone gives
    // item1.TEL and item1.X-ABLabel, and the counter keeps a second pair apart as item2.
    std::string group = "item" + std::to_string(++groups_);
    line(group + ".TEL" + type("voice") + ":" + value);
    line(group + ".X-ABLabel:" + escaped_text(label));
  }

  // Held by reference, so the person must outlive the writer.
  const book::NamesBuffer& person_;
  VcardVersion version_;
  std::uint32_t record_number_;
  std::string out_;
  std::vector<std::string> fact_lines_;
  int groups_ = 0;
};

}  // namespace

std::string vcard_of(const book::NamesBuffer& person, VcardVersion version,
                     std::uint32_t record_number) {
  return CardWriter(person, version, record_number).write();
}

}  // namespace kithly::exchange
