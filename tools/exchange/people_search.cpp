#include "exchange/people_search.h"

#include <utility>

#include "base/code_page_437.h"
#include "exchange/case_folding.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/transliteration.h"

namespace kithly::exchange {

namespace {

// TEXT in the letters of code page 437, or as it was given when it is not UTF-8.
std::string in_book_letters(std::string_view utf8) {
  TextConversion conversion;
  std::string problem;
  std::optional<std::string> bytes = to_cp437(utf8, conversion, problem);
  return bytes ? base::cp437_to_utf8(*bytes) : std::string(utf8);
}

template <std::size_t N>
std::string text_of(const base::Text<N>& field) {
  return base::cp437_to_utf8(field.clip());
}

// The memo lines that hold phones, and what find calls each.
constexpr std::pair<MemoFact, std::string_view> kMemoPhones[] = {
    {MemoFact::mobile, "mobile"},   {MemoFact::phone, ""},  {MemoFact::home_phone, "home"},
    {MemoFact::work_phone, "work"}, {MemoFact::fax, "fax"}, {MemoFact::pager, "pager"}};

std::string name_of(const book::NamesBuffer& person) {
  std::string name = text_of(person.FULL_NAME);
  return name.empty() ? text_of(person.COMPANY) : name;
}

}  // namespace

SearchText::SearchText(std::string_view utf8) : folded_(folded_case(in_book_letters(utf8))) {}

bool SearchText::found_in(std::string_view text) const {
  return folded_case(text).find(folded_) != std::string::npos;
}

std::vector<std::string> query_lines(const book::NamesBuffer& person, const SearchText& text) {
  std::vector<std::string> addresses;
  for (const std::string& address : email_addresses(person.MEMO))
    addresses.push_back(base::cp437_to_utf8(address));
  bool matches = text.found_in(text_of(person.FULL_NAME)) ||
                 text.found_in(text_of(person.FNAME) + " " + text_of(person.LNAME)) ||
                 text.found_in(text_of(person.COMPANY)) || text.found_in(text_of(person.CATEGORY));
  for (const std::string& address : addresses) matches = matches || text.found_in(address);
  std::vector<std::string> lines;
  if (!matches) return lines;
  std::string other = person.COMPANY.blank() ? text_of(person.CATEGORY) : text_of(person.COMPANY);
  for (const std::string& address : addresses)
    lines.push_back(address + "\t" + name_of(person) + "\t" + other);
  return lines;
}

bool mentions(const book::NamesBuffer& person, const SearchText& text) {
  for (const std::string& value : names_csv_values(person))
    for (const std::string& line : split_lines(value))
      if (text.found_in(line)) return true;
  return false;
}

std::string find_line(const book::NamesBuffer& person) {
  std::string phones;
  auto phone = [&phones](const std::string& number, const std::string& what) {
    if (number.empty()) return;
    if (!phones.empty()) phones += ", ";
    phones += number + (what.empty() ? "" : " " + what);
  };
  phone(text_of(person.H_PHONE), "home");
  phone(text_of(person.W_PHONE), "work");
  phone(text_of(person.PHONE_1), text_of(person.PHONE_LABEL1));
  phone(text_of(person.PHONE_2), text_of(person.PHONE_LABEL2));
  // Numbers the fields could not hold, and the fifth phone on, live in the memo.
  for (const std::string& line : memo_lines(person.MEMO))
    if (const std::optional<LabelledLine> l = labelled(line))
      for (const auto& [fact, what] : kMemoPhones)
        if (memo_fact(l->label) == fact) phone(base::cp437_to_utf8(l->value), std::string(what));
  return name_of(person) + "\t" + phones + "\t" + text_of(person.CITY);
}

}  // namespace kithly::exchange
