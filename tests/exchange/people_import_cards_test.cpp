#include <gtest/gtest.h>

#include <set>
#include <string>

#include "book/card_identity.h"
#include "book/card_store.h"
#include "book/globals.h"
#include "exchange/people_import.h"
#include "platform_doubles/memory_file_system.h"
#include "support/book_in_memory.h"
#include "support/person.h"

// An import keeps the card store's entry of each person it adds, in the same all-or-nothing
// batch as the people.
namespace kithly::exchange {
namespace {

class PeopleImportCards : public testing::BookInMemory {
 protected:
  std::optional<std::string> entry(std::uint32_t person) {
    book::CardStore store(files_->cards());
    std::optional<std::string> held = store.payload(person);
    EXPECT_EQ(store.error(), "");
    return held;
  }

  // Adds a person for each name, with the payload given for it ("" for none), and finishes.
  AddOutcome import(const std::vector<std::pair<std::string, std::string>>& people) {
    PeopleBatch batch(*files_, false);
    for (const auto& [name, payload] : people)
      batch.add(testing::names_record({.lname = name, .category = "C"}), name, payload);
    return batch.finish(true);
  }
};

std::string card(const std::string& uid) {
  return book::uid_payload(uid) + "BEGIN:VCARD\r\nVERSION:4.0\r\nPHOTO:" + std::string(1500, 'p') +
         "\r\nEND:VCARD\r\n";
}

TEST_F(PeopleImportCards, EachPersonAddedHasTheirEntry) {
  const AddOutcome outcome =
      import({{"Abbot", card("from-the-file")}, {"Brown", ""}, {"Carter", ""}});
  ASSERT_EQ(outcome.file_error, "");
  EXPECT_EQ(outcome.people, 3u);
  EXPECT_EQ(entry(1), card("from-the-file"));
  // A person who brings no card gets a new identity of their own.
  std::set<std::string> uids;
  for (std::uint32_t person : {2u, 3u}) {
    const std::optional<std::string> held = entry(person);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(*held, book::uid_payload(book::uid_of_payload(*held)));
    EXPECT_EQ(book::uid_of_payload(*held).size(), 36u);
    uids.insert(*held);
  }
  EXPECT_EQ(uids.size(), 2u);
}

// A record number the import takes again, of a person deleted whose entry was left, gets the
// new person's entry only.
TEST_F(PeopleImportCards, AnEntryLeftForAReusedRecordIsReplaced) {
  testing::add_person({.lname = "Gone"});
  book::NAMES().remove();
  ASSERT_TRUE(book::CardStore(files_->cards()).write(1, card("of the one gone")));
  ASSERT_EQ(import({{"Abbot", book::uid_payload("new")}}).file_error, "");
  EXPECT_EQ(entry(1), book::uid_payload("new"));
  EXPECT_EQ(files_->cards().record_count(), 1u);
}

TEST_F(PeopleImportCards, AnEntryWithoutItsUidLineFailsTheImport) {
  const AddOutcome outcome = import({{"Abbot", ""}, {"Brown", "BEGIN:VCARD\r\n"}});
  EXPECT_EQ(outcome.file_error,
            "CARDS.DAT: person 2: the entry does not begin with a UID line (Brown)");
  EXPECT_EQ(outcome.people, 0u);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
  EXPECT_EQ(files_->cards().record_count(), 0u);
}

// An import that fails at any write or sync leaves no one added; whoever it added has their
// entry. Entries it left without their people harm no one.
TEST_F(PeopleImportCards, AFailureAtAnyPointLeavesEveryLivePersonWithTheirEntry) {
  const std::vector<std::pair<std::string, std::string>> people = {
      {"Abbot", card("a")}, {"Brown", ""}, {"Carter", card("c")}};
  for (int point = 1;; ++point) {
    SCOPED_TRACE("a write error at call " + std::to_string(point));
    platform::MemoryFileSystem fs;
    files_ = &book::install_program_files(fs, "/d");
    const int start = fs.mutations();
    fs.inject(point, platform::MemoryFileSystem::Fault::io_error);
    const AddOutcome outcome = import(people);
    const bool hit = fs.mutations() - start >= point;
    fs.clear_fault();
    files_ = &book::install_program_files(fs, "/d");
    for (store::KeyedFile* f : {&files_->names(), &files_->cards()})
      ASSERT_EQ(book::open_or_create(*f), 0) << f->name();
    const std::uint32_t live = book::NAMES().record_count();
    EXPECT_EQ(live, outcome.file_error.empty() ? 3u : 0u) << outcome.file_error;
    if (live == 3) {
      EXPECT_EQ(entry(1), card("a"));
      EXPECT_TRUE(entry(2).has_value());
      EXPECT_EQ(entry(3), card("c"));
    }
    book::remove_program_files();
    if (!hit) break;
  }
}

}  // namespace
}  // namespace kithly::exchange
