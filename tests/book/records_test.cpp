#include "book/records.h"

#include <gtest/gtest.h>

#include <string>

namespace kithly::book {
namespace {

std::string field_names(const store::FileDef& def) {
  std::string names;
  for (const store::FieldDef& f : def.fields) names += f.name + ' ';
  return names;
}

// The key argument is an index from zero, while the NAM_BY and CAT_BY constants count from one, so
// callers subtract 1. Each component is in turn an index into the fields.
std::string key_fields(const store::FileDef& def, std::size_t key) {
  std::string names;
  for (std::size_t c : def.keys[key].components) names += def.fields[c].name + ' ';
  return def.keys[key].name + ": " + names;
}

TEST(Records, NamesFileDescription) {
  const store::FileDef& def = names_def();
  EXPECT_EQ(def.name, "NAMES.DAT");
  EXPECT_EQ(def.record_size, 331u);
  // 20 memo lines of 76 characters, not counted in the 331 bytes of the record.
  EXPECT_EQ(def.memo_size, 1520u);
  EXPECT_EQ(field_names(def),
            "FULL_NAME FNAME MNAME LNAME ADDRESS ADDRESS2 CITY STATE ZIP CSZ BDAY MONTH MO_NAME "
            "DAY H_PHONE W_PHONE PHONE_1 PHONE_LABEL1 PHONE_2 PHONE_LABEL2 CATEGORY COMPANY "
            "PAUSE ");
  ASSERT_EQ(def.keys.size(), 4u);
  EXPECT_EQ(key_fields(def, NAM_BY_LNAME - 1), "BY_LNAME: LNAME FNAME ");
  EXPECT_EQ(key_fields(def, NAM_BY_MONTH - 1), "BY_MONTH: MONTH DAY ");
  EXPECT_EQ(key_fields(def, NAM_BY_CATEGORY - 1), "BY_CATEGORY: CATEGORY LNAME FNAME ");
  EXPECT_EQ(key_fields(def, NAM_BY_COMPANY - 1), "BY_COMPANY: COMPANY ");

  // The fields tile the record with no gap.
  std::uint32_t end = 0;
  // Each offset must equal the sum of the widths before it, so a gap or an overlap shows at the
  // first field it moves.
  for (const store::FieldDef& f : def.fields) {
    EXPECT_EQ(f.offset, end) << f.name;
    end += f.width;
  }
  EXPECT_EQ(end, def.record_size);
  EXPECT_EQ(def.fields[10].type, base::FieldType::long_int);
  EXPECT_EQ(def.fields[11].type, base::FieldType::short_int);
  EXPECT_EQ(def.fields[12].type, base::FieldType::text);
}

TEST(Records, CategoryAndSetupFileDescriptions) {
  EXPECT_EQ(book::category_def().name, "CATEGORY.DAT");
  EXPECT_EQ(book::category_def().record_size, 15u);
  EXPECT_EQ(key_fields(book::category_def(), CAT_BY_CATEGORY - 1), "BY_CATEGORY: CATEGORY ");
  EXPECT_EQ(book::setup_def().name, "SETUP.DAT");
  EXPECT_EQ(book::setup_def().record_size, 97u);
  EXPECT_EQ(field_names(book::setup_def()), "NAME LOGO ADDR1 ADDR2 SOUND SHO_TAB ");
  EXPECT_TRUE(book::setup_def().keys.empty());
  EXPECT_EQ(book::setup_def().memo_size, 0u);
}

// A record of the card store with its slot's 12 bytes of overhead is 512 bytes.
TEST(Records, CardsFileDescription) {
  const store::FileDef& def = cards_def();
  EXPECT_EQ(def.name, "CARDS.DAT");
  EXPECT_EQ(def.record_size + 12, 512u);
  EXPECT_EQ(def.memo_size, 0u);
  EXPECT_EQ(field_names(def), "PERSON PART LENGTH BYTES ");
  ASSERT_EQ(def.keys.size(), 1u);
  EXPECT_EQ(key_fields(def, CRD_BY_PERSON - 1), "BY_PERSON: PERSON PART ");
  EXPECT_EQ(def.fields[0].type, base::FieldType::long_int);
  EXPECT_EQ(def.fields[1].type, base::FieldType::short_int);
  EXPECT_EQ(def.fields[2].type, base::FieldType::short_int);
  EXPECT_EQ(def.fields[3].width, 492u);
}

TEST(Records, FieldsLieAtTheirBytes) {
  NamesBuffer buffer;
  buffer.LNAME = "Smith";
  buffer.BDAY = 0x01020304;
  auto bytes = record_bytes<NamesRecord>(buffer);
  ASSERT_EQ(bytes.size(), 331u);
  // LNAME starts after FULL_NAME, FNAME and MNAME; the sixth character is the blank that pads it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[45]), 6), "Smith ");
  // BDAY is stored low byte first: 0x04 at 187, 0x01 at 190.
  EXPECT_EQ(bytes[187], 0x04);
  EXPECT_EQ(bytes[190], 0x01);
  EXPECT_EQ(bytes[0], ' ');
  EXPECT_TRUE(buffer.MEMO.blank());
}

TEST(Records, MemoLines) {
  Memo memo;
  memo.set_line(1, "first");
  memo.set_line(20, std::string(80, 'x'));
  EXPECT_EQ(memo.line(1), "first" + std::string(71, ' '));
  EXPECT_EQ(memo.line(2), std::string(76, ' '));
  EXPECT_EQ(memo.line(20), std::string(76, 'x'));
  EXPECT_EQ(memo[76 * 19], 'x');
  EXPECT_EQ(memo.view().substr(0, 5), "first");
}

}  // namespace
}  // namespace kithly::book
