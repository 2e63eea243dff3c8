/*
 * Supplies the keyed file tests with a small record, its file definition and the buffers a file
 * reads into and writes from. A KeyedFile gets spans over a PeopleBuffers object, so that object
 * must stay in place while the file is in use. The field offsets in people_def repeat the packed
 * layout of Person, and the two have to change together.
 */
#pragma once

#include <cstring>
#include <span>
#include <string>

#include "base/field_types.h"
#include "store/file_def.h"

// A small file with the key shapes of the address book: text + text, short + short,
// three components, one text; and a memo.
namespace kithly::store::testing {

#pragma pack(push, 1)
struct Person {
  base::Text<20> lname;
  base::Text<10> fname;
  base::Short month;
  base::Short day;
  base::Text<15> category;
  base::Text<25> company;
};
#pragma pack(pop)
// 20 + 10 + 2 + 2 + 15 + 25 bytes, without padding, so that the offsets in people_def hold.
static_assert(sizeof(Person) == 74);

inline constexpr std::uint32_t kPersonMemo = 152;

inline const FileDef& people_def() {
  // Keys name their fields by position in the field list: {2, 3} is MONTH, then DAY.
  static const FileDef def{
      "PEOPLE.DAT",
      sizeof(Person),
      {{"LNAME", base::FieldType::text, 0, 20},
       {"FNAME", base::FieldType::text, 20, 10},
       {"MONTH", base::FieldType::short_int, 30, 2},
       {"DAY", base::FieldType::short_int, 32, 2},
       {"CATEGORY", base::FieldType::text, 34, 15},
       {"COMPANY", base::FieldType::text, 49, 25}},
      {{"BY_LNAME", {0, 1}}, {"BY_MONTH", {2, 3}}, {"BY_CATEGORY", {4, 0, 1}}, {"BY_COMPANY", {5}}},
      kPersonMemo};
  return def;
}

// Numbered from 1, in the order of the keys in people_def.
inline constexpr int kByLname = 1;
inline constexpr int kByMonth = 2;
inline constexpr int kByCategory = 3;
inline constexpr int kByCompany = 4;

// The record and memo buffers of the file.
struct PeopleBuffers {
  Person person;
  char memo[kPersonMemo];

  PeopleBuffers() { std::memset(memo, ' ', sizeof memo); }
  std::span<std::uint8_t> record() {
    return {reinterpret_cast<std::uint8_t*>(&person), sizeof person};
  }
  std::span<char> memo_span() { return {memo, sizeof memo}; }
  // Blanks the memo as well, so set_memo has to come after it.
  void set(std::string_view lname, std::string_view fname, int month = 0, int day = 0,
           std::string_view category = "", std::string_view company = "") {
    person.lname = lname;
    person.fname = fname;
    person.month = static_cast<std::int16_t>(month);
    person.day = static_cast<std::int16_t>(day);
    person.category = category;
    person.company = company;
    std::memset(memo, ' ', sizeof memo);
  }
  void set_memo(std::string_view text) {
    std::memset(memo, ' ', sizeof memo);
    // Longer text is cut at 152 characters.
    std::memcpy(memo, text.data(), std::min(text.size(), sizeof memo));
  }
  std::string memo_text() const {
    std::string s(memo, sizeof memo);
    // For a memo of blanks the search gives npos, and npos + 1 wraps to 0, so the result is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

}  // namespace kithly::store::testing
