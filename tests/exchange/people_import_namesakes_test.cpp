#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/card_identity.h"
#include "book/globals.h"
#include "exchange/people_import.h"
#include "support/book_in_memory.h"
#include "support/person.h"

// A person of an import is found in the book, or among the people of the same import given
// before, by last name, first name and birthday, however large the book is against the
// import.
namespace kithly::exchange {
namespace {

using testing::Person;

// The parameter is the number of other people in the book, so that the people imported are
// looked for in the book's key alone (many), in the key and then in what the import has
// learnt of the book (a few), or in what it learnt from the start (none).
class PeopleImportNamesakes : public testing::BookInMemory,
                              public ::testing::WithParamInterface<int> {
 protected:
  // Smith Anne born 28 February 1970 (record 1), Jones Bob with no birthday (record 2),
  // Person Gone deleted (record 3), and the others.
  void SetUp() override {
    BookInMemory::SetUp();
    testing::add_person({.fname = "Anne", .lname = "Smith", .bday = {1970, 2, 28}});
    testing::add_person({.fname = "Bob", .lname = "Jones"});
    testing::add_person({.fname = "Gone", .lname = "Person"});
    for (int i = 0; i < GetParam(); ++i)
      testing::add_person({.fname = "Other", .lname = "Other" + std::to_string(i)});
    book::NAMES().get(3);
    book::NAMES().remove();
    ASSERT_EQ(book::NAMES().error_code(), 0);
  }

  AddOutcome import(const std::vector<Person>& people, bool skip_existing) {
    PeopleBatch batch(*files_, skip_existing);
    for (const Person& person : people) batch.add(testing::names_record(person), person.lname);
    return batch.finish(true);
  }

  // Flips a byte of a record's slot, NAMES closed meanwhile.
  void damage_record(std::uint32_t record) {
    const std::string path = "/data/NAMES.DAT";
    const std::size_t slot = book::names_def().record_size + 12;
    book::NAMES().close();
    std::vector<std::uint8_t> bytes = *disk_.contents(path);
    bytes[512 + (record - 1) * slot + 40] ^= 0x40;
    disk_.set_contents(path, bytes);
    book::NAMES().open();
    ASSERT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_detail();
  }
};

INSTANTIATE_TEST_SUITE_P(Books, PeopleImportNamesakes, ::testing::Values(0, 6, 40));

TEST_P(PeopleImportNamesakes, FindsThoseInTheBookAndThoseGivenTwice) {
  const std::vector<Person> people = {
      {.fname = "anne", .lname = "SMITH", .bday = {1970, 2, 28}},  // in the book
      {.fname = "One", .lname = "New"},                            // takes record 3 again
      {.fname = "Bob", .lname = "Jones"},                          // in the book
      {.fname = "ONE", .lname = "NEW"},                            // given twice
      {.fname = "Anne", .lname = "Smith", .bday = {1971, 2, 28}},  // another birthday
      {.fname = "Gone", .lname = "Person"},                        // deleted from the book
      {.fname = "ANNE", .lname = "Smith", .bday = {1971, 2, 28}},  // given twice
  };
  const std::uint32_t before = book::NAMES().record_count();

  const AddOutcome skipped = import(people, true);
  ASSERT_EQ(skipped.file_error, "");
  EXPECT_EQ(skipped.existing, 2u);
  EXPECT_EQ(skipped.repeated, 2u);
  EXPECT_EQ(skipped.people, 3u);
  EXPECT_EQ(book::NAMES().record_count(), before + 3);

  // The three taken the first time are in the book now.
  const AddOutcome kept = import(people, false);
  ASSERT_EQ(kept.file_error, "");
  EXPECT_EQ(kept.existing, 7u);
  EXPECT_EQ(kept.repeated, 0u);
  EXPECT_EQ(kept.people, 7u);
}

// Whoever a changed record held before is looked for among the others.
TEST_P(PeopleImportNamesakes, APersonChangedIsFoundByTheirNewName) {
  const book::NamesBuffer anne =
      testing::names_record({.fname = "Anne", .lname = "Smith", .bday = {1970, 2, 28}});
  const book::NamesBuffer carol = testing::names_record({.fname = "Carol", .lname = "Smith"});
  PeopleBatch batch(*files_, false);
  batch.add(testing::names_record({.fname = "Al", .lname = "Roe"}), "Roe");
  batch.add(anne, "Smith");  // in the book as record 1
  batch.change(1, carol, "Smith", book::uid_payload("carol"));
  batch.add(carol, "Smith");  // in the book as record 1
  batch.add(anne, "Smith");   // given before
  const AddOutcome outcome = batch.finish(true);
  ASSERT_EQ(outcome.file_error, "");
  EXPECT_EQ(outcome.existing, 2u);
  EXPECT_EQ(outcome.repeated, 1u);
  EXPECT_EQ(outcome.people, 4u);
}

// A damaged record stops no import that never needs it, and fails one that does, as the key
// finds it.
TEST_P(PeopleImportNamesakes, ADamagedRecordIsToldWhenANamesakeIsLookedFor) {
  damage_record(2);
  const AddOutcome apart = import(
      {{.fname = "Anne", .lname = "Smith", .bday = {1970, 2, 28}}, {.fname = "Al", .lname = "Roe"}},
      false);
  ASSERT_EQ(apart.file_error, "");
  EXPECT_EQ(apart.existing, 1u);
  EXPECT_EQ(apart.people, 2u);

  const AddOutcome namesake =
      import({{.fname = "Al", .lname = "Roe"}, {.fname = "Bob", .lname = "Jones"}}, false);
  EXPECT_EQ(namesake.file_error.rfind("NAMES.DAT: looking for the person: ", 0), 0u)
      << namesake.file_error;
  EXPECT_EQ(namesake.people, 0u);
}

}  // namespace
}  // namespace kithly::exchange
