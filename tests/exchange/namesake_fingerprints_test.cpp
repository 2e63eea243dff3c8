#include "exchange/namesake_fingerprints.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/key_layout.h"
#include "support/person.h"

namespace kithly::exchange {
namespace {

book::NamesBuffer person(const std::string& fname, const std::string& lname, base::Date bday) {
  return testing::names_record({.fname = fname, .lname = lname, .bday = bday});
}

// The records of a book, and how they hold people as the key by last name compares them:
// a-z without regard to case, every other byte as it is.
struct Book {
  std::map<std::uint32_t, book::NamesBuffer> records;

  NamesakeFingerprints::Holds holds(const book::NamesBuffer& person) const {
    return [this, person](std::uint32_t record) {
      const book::NamesBuffer& held = records.at(record);
      return store::key_text(held.LNAME.view()) == store::key_text(person.LNAME.view()) &&
             store::key_text(held.FNAME.view()) == store::key_text(person.FNAME.view()) &&
             held.BDAY.get() == person.BDAY.get();
    };
  }
  void note(NamesakeFingerprints& noted, std::uint32_t record, const book::NamesBuffer& person) {
    records[record] = person;
    noted.note(person, record, holds(person));
  }
  std::uint32_t record_of(const NamesakeFingerprints& noted, const book::NamesBuffer& person) {
    return noted.record_of(person, holds(person));
  }
};

TEST(NamesakeFingerprints, TellTheLowestRecordOfAPerson) {
  Book book;
  NamesakeFingerprints noted;
  book.note(noted, 5, person("Anne", "Smith", {1970, 2, 28}));
  book.note(noted, 3, person("ANNE", "smith", {1970, 2, 28}));
  book.note(noted, 9, person("Anne", "Smith", {1970, 2, 28}));
  book.note(noted, 7, person("J\x81rgen", "M\x81ller", {}));
  EXPECT_EQ(book.record_of(noted, person("Anne", "Smith", {1970, 2, 28})), 3u);
  EXPECT_EQ(book.record_of(noted, person("aNNE", "SMITH", {1970, 2, 28})), 3u);
  EXPECT_EQ(book.record_of(noted, person("J\x81RGEN", "M\x81LLER", {})), 7u);
  EXPECT_EQ(book.record_of(noted, person("Anne", "Smith", {1970, 3, 28})), 0u);
  EXPECT_EQ(book.record_of(noted, person("Anne", "Smith", {})), 0u);
  EXPECT_EQ(book.record_of(noted, person("Ann", "Smith", {1970, 2, 28})), 0u);
  EXPECT_EQ(book.record_of(noted, person("Anne", "Smyth", {1970, 2, 28})), 0u);
  EXPECT_EQ(book.record_of(noted, person("J\x9aRGEN", "M\x9aLLER", {})), 0u);
}

// However many are noted, everyone keeps their record, people never noted are seldom taken
// for one of them and then only for a look at a record, and people whose fingerprints are
// alike are told apart.
TEST(NamesakeFingerprints, KeepEveryoneAsTheyGrow) {
  constexpr std::uint32_t kPeople = 100000;
  Book book;
  NamesakeFingerprints noted;
  auto nth = [](std::uint32_t i, int year) {
    return person("Al", "Name" + std::to_string(i), {year, 1 + int(i % 12), 1 + int(i % 28)});
  };
  for (std::uint32_t i = 1; i <= kPeople; ++i) book.note(noted, i, nth(i, 1950 + i % 50));
  int lost = 0;
  int looks = 0;
  std::uint32_t alike = 0;  // a person not noted whose fingerprint one noted has
  std::uint32_t looked_at = 0;
  for (std::uint32_t i = 1; i <= kPeople; ++i) {
    if (book.record_of(noted, nth(i, 1950 + i % 50)) != i) ++lost;
    noted.record_of(nth(i, 1949), [&](std::uint32_t record) {
      ++looks;
      if (alike == 0) alike = i, looked_at = record;
      return false;
    });
  }
  EXPECT_EQ(lost, 0);
  EXPECT_LT(looks, 20);

  ASSERT_NE(alike, 0u);
  book.note(noted, kPeople + 1, nth(alike, 1949));
  EXPECT_EQ(book.record_of(noted, nth(alike, 1949)), kPeople + 1);
  EXPECT_EQ(book.record_of(noted, nth(looked_at, 1950 + looked_at % 50)), looked_at);
}

}  // namespace
}  // namespace kithly::exchange
