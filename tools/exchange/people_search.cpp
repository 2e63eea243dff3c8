/*
 * Matches a search text against people and formats the lines shown for them. Stored fields are
 * code page 437, so text_of() trims them and converts them to UTF-8 before contains() compares
 * them with the search text. query_lines() and mentions() decide on a match, while find_line()
 * formats any person it is given.
 */
#include "exchange/people_search.h"

#include "base/cp437_text.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"

namespace kithly::exchange {

namespace {

// Folds A to Z only. The bytes of other UTF-8 characters lie above that range, so they stay whole
// and must match exactly.
std::string folded_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An empty needle is found in any text.
bool contains(std::string_view haystack, std::string_view needle) {
  return folded_case(haystack).find(folded_case(needle)) != std::string::npos;
}

template <std::size_t N>
std::string text_of(const base::Text<N>& field) {
  return base::cp437_to_utf8(field.clip());
}

std::string name_of(const book::NamesBuffer& person) {
  std::string name = text_of(person.FULL_NAME);
  return name.empty() ? text_of(person.COMPANY) : name;
}

}  // namespace

std::vector<std::string> query_lines(const book::NamesBuffer& person, std::string_view text) {
  std::vector<std::string> addresses;
  for (const std::string& address : email_addresses(person.MEMO))
    addresses.push_back(base::cp437_to_utf8(address));
  bool matches = contains(text_of(person.FULL_NAME), text) ||
                 contains(text_of(person.FNAME) + " " + text_of(person.LNAME), text) ||
                 contains(text_of(person.COMPANY), text) ||
                 contains(text_of(person.CATEGORY), text);
  for (const std::string& address : addresses) matches = matches || contains(address, text);
  std::vector<std::string> lines;
  if (!matches) return lines;
  std::string other = person.COMPANY.blank() ? text_of(person.CATEGORY) : text_of(person.COMPANY);
  // One line per address, so a matching person without an e-mail address gives none.
  for (const std::string& address : addresses)
    lines.push_back(address + "\t" + name_of(person) + "\t" + other);
  return lines;
}

bool mentions(const book::NamesBuffer& person, std::string_view text) {
  // Split so that a match cannot run across a line break in a value.
  for (const std::string& value : names_csv_values(person))
    for (const std::string& line : split_lines(value))
      if (contains(line, text)) return true;
  return false;
}

std::string find_line(const book::NamesBuffer& person) {
  std::string phones;
  auto phone = [&phones](const base::Text<13>& number, const std::string& what) {
    // A blank phone adds neither text nor a comma: a home phone and an unlabelled PHONE_1 give
    // "(202)555-0147 home, (202)555-0148".
    if (number.blank()) return;
    if (!phones.empty()) phones += ", ";
    phones += text_of(number) + (what.empty() ? "" : " " + what);
  };
  phone(person.H_PHONE, "home");
  phone(person.W_PHONE, "work");
  phone(person.PHONE_1, text_of(person.PHONE_LABEL1));
  phone(person.PHONE_2, text_of(person.PHONE_LABEL2));
  return name_of(person) + "\t" + phones + "\t" + text_of(person.CITY);
}

}  // namespace kithly::exchange
