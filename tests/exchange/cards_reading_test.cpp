#include "exchange/cards_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "book/card_identity.h"
#include "book/card_parts.h"
#include "book/card_store.h"
#include "book/globals.h"
#include "support/book_in_memory.h"
#include "support/person.h"

// The exports' reading of the card store beside the program: the entries and identities of
// the people as the last save committed left them, with or without a card store.
namespace kithly::exchange {
namespace {

class CardsReadingTest : public testing::BookInMemory {
 protected:
  // NAMES.DAT's identity, from its header as it lies on disk.
  std::uint64_t names_identity() {
    const std::vector<std::uint8_t> bytes = *disk_.contents("/data/NAMES.DAT");
    std::uint64_t identity = 0;
    for (int i = 7; i >= 0; --i) identity = identity << 8 | bytes[32 + static_cast<std::size_t>(i)];
    return identity;
  }

  void write(std::uint32_t person, const std::string& payload) {
    book::CardStore store(files_->cards());
    ASSERT_TRUE(store.write(person, payload)) << store.error();
  }
};

std::string long_entry(const std::string& uid) {
  return book::uid_payload(uid) + "BEGIN:VCARD\r\nPHOTO:" + std::string(3000, 'x') + "\r\n";
}

TEST_F(CardsReadingTest, EntriesAndIdentitiesOfThePeopleBesideTheProgram) {
  for (const char* name : {"Abbot", "Brown", "Carter"}) testing::add_person({.lname = name});
  write(1, long_entry("abbot@example.org"));
  write(3, book::uid_payload("carter"));
  CardsReading reading;
  ASSERT_TRUE(reading.open(disk_, "/data").ok());
  EXPECT_EQ(reading.payload(1), long_entry("abbot@example.org"));
  EXPECT_EQ(reading.uid(1), "abbot@example.org");
  EXPECT_EQ(reading.payload(2), std::nullopt);
  EXPECT_TRUE(reading.error().ok());
  // No entry: an identity that every reading of this book gives this record.
  EXPECT_EQ(reading.uid(2), book::derived_uid(names_identity(), 2));
  EXPECT_EQ(reading.payload(3), book::uid_payload("carter"));
  EXPECT_EQ(reading.uid(3), "carter");

  // The program replaces an entry after the reading began: it is not handed on half old.
  write(1, long_entry("new"));
  EXPECT_EQ(reading.payload(1), std::nullopt);
  EXPECT_EQ(reading.error().detail,
            "CARDS.DAT: person 1: CARDS.DAT changed while it was read; read it again");
  EXPECT_EQ(reading.uid(1), book::derived_uid(names_identity(), 1));
  EXPECT_FALSE(reading.error().ok());
  ASSERT_TRUE(reading.open(disk_, "/data").ok());
  EXPECT_EQ(reading.uid(1), "new");
  EXPECT_TRUE(reading.error().ok());

  // The same with the program gone, its saves checkpointed into the files.
  book::remove_program_files();
  ASSERT_TRUE(reading.open(disk_, "/data").ok());
  EXPECT_EQ(reading.payload(1), long_entry("new"));
  EXPECT_EQ(reading.uid(2), book::derived_uid(names_identity(), 2));
  EXPECT_EQ(reading.uid(3), "carter");
  SetUp();
}

TEST_F(CardsReadingTest, AnEntryThatIsNotWholeIsNamed) {
  const std::string payload = long_entry("x");
  for (std::size_t part : {0u, 2u}) {
    book::fill_part(book::CRD, 9, part, payload);
    files_->cards().add();
  }
  CardsReading reading;
  ASSERT_TRUE(reading.open(disk_, "/data").ok());
  EXPECT_EQ(reading.payload(9), std::nullopt);
  EXPECT_EQ(reading.error().code, store::error::kDataFileDamaged);
  EXPECT_EQ(reading.error().detail, "CARDS.DAT: person 9: the entry is damaged: part 1 is missing");
}

TEST_F(CardsReadingTest, ABookWithoutACardStore) {
  testing::add_person({.lname = "Abbot"});
  files_->cards().close();
  for (const char* name : {"/data/CARDS.DAT", "/data/CARDS.K01", "/data/CARDS.JNL"})
    ASSERT_EQ(disk_.remove(name), platform::FileStatus::ok) << name;
  CardsReading reading;
  ASSERT_TRUE(reading.open(disk_, "/data").ok());
  EXPECT_EQ(reading.payload(1), std::nullopt);
  EXPECT_TRUE(reading.error().ok());
  EXPECT_EQ(reading.uid(1), book::derived_uid(names_identity(), 1));

  // A folder with no book at all has no one to name.
  CardsReading none;
  ASSERT_TRUE(none.open(disk_, "/elsewhere").ok());
  EXPECT_EQ(none.payload(1), std::nullopt);
}

// Its log holds saves that the missing data file has not had: not a book without cards.
TEST_F(CardsReadingTest, ACardStoreMissingBesideItsSavesIsAnError) {
  write(1, book::uid_payload("kept in the log"));
  std::vector<std::uint8_t> log = *disk_.contents("/data/CARDS.JNL");
  files_->cards().close();
  ASSERT_EQ(disk_.remove("/data/CARDS.DAT"), platform::FileStatus::ok);
  disk_.set_contents("/data/CARDS.JNL", log);
  CardsReading reading;
  store::Status status = reading.open(disk_, "/data");
  EXPECT_EQ(status.code, store::error::kMissingBesideItsFiles);
  EXPECT_EQ(status.detail, "CARDS.JNL");
}

}  // namespace
}  // namespace kithly::exchange
