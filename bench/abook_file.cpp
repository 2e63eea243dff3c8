#include "abook_file.h"

#include <cstdio>
#include <vector>

#include "base/code_page_437.h"
#include "base/dates.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"

namespace kithly::bench {

namespace {

class Entry {
 public:
  explicit Entry(int index) : text_("\n[" + std::to_string(index) + "]\n") {}
  void add(const char* key, const std::string& value) {
    if (!value.empty()) text_ += std::string(key) + "=" + base::cp437_to_utf8(value) + "\n";
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string joined(const std::vector<std::string>& values, const char* between) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : between) + value;
  return text;
}

std::string iso_date(std::int32_t day_number) {
  const base::Date date = base::from_day_number(day_number);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace

std::string abook_file_header() {
  return "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n";
}

std::string abook_entry(const book::NamesBuffer& person, int index) {
  std::vector<std::string> notes;
  for (const std::string& line : exchange::memo_lines(person.MEMO)) {
    const std::optional<exchange::LabelledLine> l = exchange::labelled(line);
    if (!l || exchange::memo_fact(l->label) != exchange::MemoFact::email) notes.push_back(line);
  }
  const std::vector<std::string> addresses = exchange::email_addresses(person.MEMO);
  // abook leaves out an entry without a name.
  std::string name = person.FULL_NAME.blank() ? person.COMPANY.clip() : person.FULL_NAME.clip();
  if (name.empty() && !addresses.empty()) name = addresses.front();
  Entry entry(index);
  entry.add("name", name);
  entry.add("email", joined(addresses, ","));
  entry.add("address", person.ADDRESS.clip());
  entry.add("address2", person.ADDRESS2.clip());
  entry.add("city", person.CITY.clip());
  entry.add("state", person.STATE.clip());
  entry.add("zip", person.ZIP.clip());
  entry.add("phone", person.H_PHONE.clip());
  entry.add("workphone", person.W_PHONE.clip());
  if (person.PHONE_LABEL1.clip() == "mobile") entry.add("mobile", person.PHONE_1.clip());
  if (person.BDAY != 0) entry.add("anniversary", iso_date(person.BDAY));
  entry.add("groups", person.CATEGORY.clip());
  entry.add("notes", joined(notes, " "));
  return entry.text();
}

}  // namespace kithly::bench
