#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/field_types.h"
#include "store/file_def.h"

// The record images of the data files, field by field as they lie in the file, and their
// file descriptions.
namespace kithly::book {

struct NamesRecord {
  base::Text<34> FULL_NAME;
  base::Text<10> FNAME;
  base::Text<1> MNAME;
  base::Text<20> LNAME;
  base::Text<30> ADDRESS;
  base::Text<30> ADDRESS2;
  base::Text<15> CITY;
  base::Text<2> STATE;
  base::Text<10> ZIP;
  base::Text<35> CSZ;
  base::Long BDAY;
  base::Short MONTH;
  base::Text<9> MO_NAME;
  base::Short DAY;
  base::Text<13> H_PHONE;
  base::Text<13> W_PHONE;
  base::Text<13> PHONE_1;
  base::Text<17> PHONE_LABEL1;
  base::Text<13> PHONE_2;
  base::Text<17> PHONE_LABEL2;
  base::Text<15> CATEGORY;
  base::Text<25> COMPANY;
  base::Text<1> PAUSE;
};

// The memo of a person: 1520 characters shown and edited as 20 lines of 76.
struct Memo : base::Text<1520> {
  static constexpr int kLines = 20;
  static constexpr std::size_t kLineWidth = 76;

  using base::Text<1520>::Text;
  using Text<1520>::operator=;

  // Line k, 1 to 20, at its full width.
  std::string_view line(int k) const { return view().substr((k - 1) * kLineWidth, kLineWidth); }
  // Sets line k, cut at the line width and padded with blanks.
  void set_line(int k, std::string_view text);
};

// The NAMES record buffer: the record and its memo.
struct NamesBuffer : NamesRecord {
  Memo MEMO;
};

struct CategoryRecord {
  base::Text<15> CATEGORY;
};

struct SetupRecord {
  base::Text<30> NAME;
  base::Text<1> LOGO;
  base::Text<30> ADDR1;
  base::Text<30> ADDR2;
  base::Text<3> SOUND;
  base::Text<3> SHO_TAB;
};

// A piece of what the card store keeps of a person (card_store.h): the person's record
// number in NAMES, the piece's place among the person's pieces from 0, and its bytes, so
// that a slot is 512 bytes.
struct CardRecord {
  base::Long PERSON;
  base::Short PART;
  base::Short LENGTH;  // bytes of BYTES in use
  base::Text<492> BYTES;
};

static_assert(sizeof(NamesRecord) == 331 && alignof(NamesRecord) == 1);
static_assert(offsetof(NamesRecord, FNAME) == 34);
static_assert(offsetof(NamesRecord, MNAME) == 44);
static_assert(offsetof(NamesRecord, LNAME) == 45);
static_assert(offsetof(NamesRecord, ADDRESS) == 65);
static_assert(offsetof(NamesRecord, ADDRESS2) == 95);
static_assert(offsetof(NamesRecord, CITY) == 125);
static_assert(offsetof(NamesRecord, STATE) == 140);
static_assert(offsetof(NamesRecord, ZIP) == 142);
static_assert(offsetof(NamesRecord, CSZ) == 152);
static_assert(offsetof(NamesRecord, BDAY) == 187);
static_assert(offsetof(NamesRecord, MONTH) == 191);
static_assert(offsetof(NamesRecord, MO_NAME) == 193);
static_assert(offsetof(NamesRecord, DAY) == 202);
static_assert(offsetof(NamesRecord, H_PHONE) == 204);
static_assert(offsetof(NamesRecord, W_PHONE) == 217);
static_assert(offsetof(NamesRecord, PHONE_1) == 230);
static_assert(offsetof(NamesRecord, PHONE_LABEL1) == 243);
static_assert(offsetof(NamesRecord, PHONE_2) == 260);
static_assert(offsetof(NamesRecord, PHONE_LABEL2) == 273);
static_assert(offsetof(NamesRecord, CATEGORY) == 290);
static_assert(offsetof(NamesRecord, COMPANY) == 305);
static_assert(offsetof(NamesRecord, PAUSE) == 330);
static_assert(sizeof(Memo) == 1520 && alignof(Memo) == 1);
static_assert(sizeof(CategoryRecord) == 15 && alignof(CategoryRecord) == 1);
static_assert(sizeof(SetupRecord) == 97 && alignof(SetupRecord) == 1);
static_assert(offsetof(SetupRecord, LOGO) == 30);
static_assert(offsetof(SetupRecord, ADDR1) == 31);
static_assert(offsetof(SetupRecord, ADDR2) == 61);
static_assert(offsetof(SetupRecord, SOUND) == 91);
static_assert(offsetof(SetupRecord, SHO_TAB) == 94);
static_assert(sizeof(CardRecord) == 500 && alignof(CardRecord) == 1);
static_assert(offsetof(CardRecord, PART) == 4);
static_assert(offsetof(CardRecord, LENGTH) == 6);
static_assert(offsetof(CardRecord, BYTES) == 8);

// Key numbers, in declaration order.
inline constexpr int NAM_BY_LNAME = 1;
inline constexpr int NAM_BY_MONTH = 2;
inline constexpr int NAM_BY_CATEGORY = 3;
inline constexpr int NAM_BY_COMPANY = 4;
inline constexpr int CAT_BY_CATEGORY = 1;
inline constexpr int CRD_BY_PERSON = 1;

const store::FileDef& names_def();
const store::FileDef& category_def();
const store::FileDef& setup_def();
const store::FileDef& cards_def();

// The bytes of a record image, as the keyed files take them.
template <typename Record>
std::span<std::uint8_t> record_bytes(Record& record) {
  return {reinterpret_cast<std::uint8_t*>(&record), sizeof(Record)};
}
inline std::span<char> memo_chars(Memo& memo) {
  return {memo.chars.data(), memo.size()};
}

}  // namespace kithly::book
