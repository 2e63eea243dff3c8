#include "book/card_store.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "book/card_identity.h"
#include "book/card_parts.h"
#include "book/globals.h"
#include "support/book_in_memory.h"

// The card store keeps an entry of any length per person, cut into records of 492 bytes, and
// gives it back whole; a write replaces every record the person had, a remove leaves none.
namespace kithly::book {
namespace {

// An entry of `size` bytes that begins with its UID line, no two bytes of it in step with
// the cut, so that a part out of place shows.
std::string entry_of(std::size_t size, const std::string& uid = "u") {
  std::string payload = uid_payload(uid);
  for (std::size_t i = 0; payload.size() < size; ++i)
    payload += static_cast<char>('a' + (i * 7 + i / 26) % 26);
  payload.resize(std::max(size, uid_payload(uid).size()));
  return payload;
}

class CardStoreTest : public testing::BookInMemory {
 protected:
  void SetUp() override {
    BookInMemory::SetUp();
    kept.emplace(files_->cards());
  }
  store::KeyedFile& cards() { return files_->cards(); }

  CardStore& store() { return *kept; }

  std::optional<CardStore> kept;
};

TEST_F(CardStoreTest, EntriesOfEveryLengthComeBackWhole) {
  struct Case {
    std::size_t size;
    std::uint32_t records;
  };
  const Case cases[] = {
      {0, 1},  // a person made in KITHLY: the UID line alone
      {kPartBytes, 1},
      {kPartBytes + 1, 2},
      {10 * kPartBytes, 10},
      {2'000'000, 4066},  // a card with a photo
  };
  std::vector<std::string> written;
  std::uint32_t records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const auto person = static_cast<std::uint32_t>(written.size() + 1);
    written.push_back(entry_of(c.size, "p" + std::to_string(person)));
    ASSERT_TRUE(store().write(person, written.back())) << store().error();
    records += c.records;
    EXPECT_EQ(cards().record_count(), records);
    std::optional<std::string> back = store().payload(person);
    ASSERT_TRUE(back.has_value()) << store().error();
    EXPECT_EQ(*back, written.back());
    EXPECT_EQ(uid_of_payload(*back), "p" + std::to_string(person));
  }
  // Each person's entry is their own, whatever was written around it.
  for (std::uint32_t p = 1; p <= written.size(); ++p) EXPECT_EQ(store().payload(p), written[p - 1]);
}

TEST_F(CardStoreTest, AWriteReplacesEveryRecordThePersonHad) {
  ASSERT_TRUE(store().write(1, entry_of(100, "before")));
  ASSERT_TRUE(store().write(2, entry_of(5 * kPartBytes, "two")));
  ASSERT_TRUE(store().write(3, entry_of(50, "after")));
  const std::string grown = entry_of(7 * kPartBytes + 3, "two, grown");
  const std::string shrunk = entry_of(kPartBytes + 10, "two, shrunk");
  ASSERT_TRUE(store().write(2, grown)) << store().error();
  EXPECT_EQ(cards().record_count(), 10u);
  EXPECT_EQ(store().payload(2), grown);
  ASSERT_TRUE(store().write(2, shrunk)) << store().error();
  EXPECT_EQ(cards().record_count(), 4u);
  EXPECT_EQ(store().payload(2), shrunk);
  ASSERT_TRUE(store().write(2, uid_payload("two, bare")));
  EXPECT_EQ(cards().record_count(), 3u);
  EXPECT_EQ(store().payload(2), uid_payload("two, bare"));
  EXPECT_EQ(store().payload(1), entry_of(100, "before"));
  EXPECT_EQ(store().payload(3), entry_of(50, "after"));
}

TEST_F(CardStoreTest, ARemoveLeavesNoRecordOfThePerson) {
  ASSERT_TRUE(store().write(4, entry_of(3 * kPartBytes, "four")));
  ASSERT_TRUE(store().write(5, entry_of(10, "five")));
  ASSERT_TRUE(store().remove(4)) << store().error();
  EXPECT_EQ(store().payload(4), std::nullopt);
  EXPECT_EQ(store().error(), "");
  EXPECT_EQ(cards().record_count(), 1u);
  EXPECT_TRUE(store().remove(4));  // none left: nothing to do
  EXPECT_TRUE(store().remove(77));
  EXPECT_EQ(store().payload(5), entry_of(10, "five"));
  // A person with no entry has none, and that is no error.
  EXPECT_EQ(store().payload(6), std::nullopt);
  EXPECT_EQ(store().error(), "");
}

TEST_F(CardStoreTest, AnEntryWithoutItsUidLineIsRefused) {
  for (const char* payload : {"", "BEGIN:VCARD\r\n", "UID:\r\n", "UID:no line end"}) {
    EXPECT_FALSE(store().write(1, payload)) << payload;
    EXPECT_EQ(store().error(), "CARDS.DAT: person 1: the entry does not begin with a UID line");
  }
  EXPECT_EQ(cards().record_count(), 0u);
  EXPECT_FALSE(store().write(1, entry_of(kMostParts * kPartBytes + 1)));
  EXPECT_EQ(store().error(),
            "CARDS.DAT: person 1: the entry of 16121365 bytes is larger than the card store holds");
}

// Records that do not make a whole entry are reported, never read as one.
TEST_F(CardStoreTest, AnEntryThatIsNotWholeIsReported) {
  struct Part {
    std::int16_t part;
    std::int16_t length;
  };
  struct Case {
    const char* name;
    std::vector<Part> parts;
    const char* problem;
  };
  const std::string payload = entry_of(3 * kPartBytes);
  const std::int16_t full = static_cast<std::int16_t>(kPartBytes);
  const Case cases[] = {
      {"a part missing", {{0, full}, {2, full}}, "part 1 is missing"},
      {"a part twice", {{0, full}, {1, full}, {1, full}}, "part 1 is there twice"},
      {"no part 0", {{1, full}}, "part 0 is missing"},
      {"a short part before the last",
       {{0, 100}, {1, full}},
       "part 0 is short, but part 1 follows it"},
      {"a length past the bytes", {{0, full + 1}}, "part 0 says it holds 493 bytes"},
      {"no UID line", {{0, 0}}, "it does not begin with its UID line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store().remove(9));
    for (const Part& p : c.parts) {
      fill_part(CRD, 9, static_cast<std::size_t>(p.part), payload);
      CRD.LENGTH = p.length;
      cards().add();
      ASSERT_EQ(cards().error_code(), 0);
    }
    EXPECT_EQ(store().payload(9), std::nullopt);
    EXPECT_EQ(store().error(),
              std::string("CARDS.DAT: person 9: the entry is damaged: ") + c.problem);
    // A write over it makes it whole again.
    ASSERT_TRUE(store().write(9, payload)) << store().error();
    EXPECT_EQ(store().payload(9), payload);
  }
}

TEST_F(CardStoreTest, WritesInTheCallersBatchAreKeptOrDroppedTogether) {
  ASSERT_TRUE(store().write(1, entry_of(2 * kPartBytes, "kept")));
  store().begin_batch();
  ASSERT_EQ(cards().error_code(), 0);
  ASSERT_TRUE(store().write(1, entry_of(10, "dropped")));
  ASSERT_TRUE(store().write(2, entry_of(4 * kPartBytes, "dropped")));
  EXPECT_EQ(uid_of_payload(*store().payload(2)), "dropped");
  store().rollback_batch();
  EXPECT_EQ(store().payload(1), entry_of(2 * kPartBytes, "kept"));
  EXPECT_EQ(store().payload(2), std::nullopt);

  store().begin_batch();
  ASSERT_TRUE(store().write(2, entry_of(4 * kPartBytes, "two")));
  ASSERT_TRUE(store().remove(1));
  store().commit_batch();
  ASSERT_EQ(cards().error_code(), 0);
  book::remove_program_files();
  SetUp();
  EXPECT_EQ(store().payload(1), std::nullopt);
  EXPECT_EQ(store().payload(2), entry_of(4 * kPartBytes, "two"));
}

TEST(CardIdentity, UidLinesAndTheIdentitiesMadeForPeople) {
  EXPECT_EQ(uid_payload("abc"), "UID:abc\r\n");
  EXPECT_EQ(uid_of_payload("UID:abc\r\nBEGIN:VCARD\r\n"), "abc");
  EXPECT_EQ(uid_of_payload("UID:abc"), "");
  EXPECT_EQ(uid_of_payload("BEGIN:VCARD\r\nUID:abc\r\n"), "");
  EXPECT_EQ(derived_uid(0x0123456789abcdefULL, 42), "kithly-0123456789abcdef-42");
  EXPECT_EQ(derived_uid(7, 4000000000u), "kithly-0000000000000007-4000000000");

  const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> made;
  for (int i = 0; i < 1000; ++i) {
    const std::string uid = new_uid();
    EXPECT_TRUE(std::regex_match(uid, uuid4)) << uid;
    made.insert(uid);
  }
  EXPECT_EQ(made.size(), 1000u);
}

}  // namespace
}  // namespace kithly::book
