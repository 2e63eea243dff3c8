#include "exchange/people_search.h"

#include <algorithm>
#include <cstring>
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

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

char small_letter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A field without its trailing blanks, as clip() gives it but without a copy.
template <std::size_t N>
std::string_view clipped(const base::Text<N>& field) {
  std::string_view v = field.view();
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// Whether the name, company or category holds TEXT.
bool fields_hold(const book::NamesRecord& person, const SearchText& text) {
  std::string both(clipped(person.FNAME));
  both += ' ';
  both += clipped(person.LNAME);
  return text.found_in_book_text(clipped(person.FULL_NAME)) || text.found_in_book_text(both) ||
         text.found_in_book_text(clipped(person.COMPANY)) ||
         text.found_in_book_text(clipped(person.CATEGORY));
}

// The marks query_filter() gives a memo.
enum MemoMark : std::uint8_t { kNoAddress = 0, kAddresses, kAddressHolds };

}  // namespace

SearchText::SearchText(std::string_view utf8) : folded_(folded_case(in_book_letters(utf8))) {}

bool SearchText::found_in(std::string_view text) const {
  return folded_case(text).find(folded_) != std::string::npos;
}

bool SearchText::found_in_book_text(std::string_view text) const {
  // ASCII folds to its small letters, the same bytes in code page 437 and UTF-8.
  if (is_ascii(text))
    return std::search(text.begin(), text.end(), folded_.begin(), folded_.end(),
                       [](char a, char b) { return small_letter(a) == b; }) != text.end();
  return found_in(base::cp437_to_utf8(text));
}

std::vector<std::string> query_lines(const book::NamesBuffer& person, const SearchText& text) {
  std::vector<std::string> addresses;
  for (const std::string& address : email_addresses(person.MEMO))
    addresses.push_back(base::cp437_to_utf8(address));
  bool matches = fields_hold(person, text);
  for (const std::string& address : addresses) matches = matches || text.found_in(address);
  std::vector<std::string> lines;
  if (!matches) return lines;
  std::string other = person.COMPANY.blank() ? text_of(person.CATEGORY) : text_of(person.COMPANY);
  for (const std::string& address : addresses)
    lines.push_back(address + "\t" + name_of(person) + "\t" + other);
  return lines;
}

store::CommittedFilter query_filter(const SearchText& text) {
  return {[text](std::span<const char> chars) {
            // Every address is on a labelled line.
            if (std::find(chars.begin(), chars.end(), ':') == chars.end()) return kNoAddress;
            book::Memo memo;
            memo.assign({chars.data(), chars.size()});
            const std::vector<std::string> addresses = email_addresses(memo);
            if (addresses.empty()) return kNoAddress;
            for (const std::string& address : addresses)
              if (text.found_in_book_text(address)) return kAddressHolds;
            return kAddresses;
          },
          [text](std::span<const std::uint8_t> bytes, std::uint8_t mark) {
            if (mark != kAddresses) return mark == kAddressHolds;
            book::NamesRecord person;
            std::memcpy(&person, bytes.data(), std::min(sizeof person, bytes.size()));
            return fields_hold(person, text);
          }};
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
