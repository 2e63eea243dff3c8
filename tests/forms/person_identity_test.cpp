#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "book/card_identity.h"
#include "book/card_store.h"
#include "forms/form_session.h"
#include "forms/procedures.h"
#include "store/file_check.h"

// A person keeps one identity from the save that adds them: the names form and the memo
// give it in the card store, an edit leaves it, a delete takes it away; screens never show it.
namespace kithly::testing {
namespace {

using book::ACTION;

class PersonIdentity : public FormSession {
 protected:
  // The card store's entry of `person`; nullopt when there is none.
  std::optional<std::string> entry(std::uint32_t person) {
    std::optional<std::string> out;
    s.with_files([&] {
      ASSERT_TRUE(book::CARDS().is_open());
      book::CardStore store(book::CARDS());
      out = store.payload(person);
      EXPECT_EQ(store.error(), "");
    });
    return out;
  }

  // The entry of `person` holds a new identity and nothing else: its UID.
  std::string new_identity_of(std::uint32_t person) {
    const std::optional<std::string> held = entry(person);
    if (!held) {
      ADD_FAILURE() << "person " << person << " has no entry";
      return {};
    }
    const std::string uid = book::uid_of_payload(*held);
    static const std::regex uuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(uid, uuid)) << uid;
    EXPECT_EQ(*held, book::uid_payload(uid));
    return uid;
  }

  void add_anne() {
    s.keys("'Smith' Enter 'Anne' F10");
    s.then([&] { s.keys("Enter"); });  // the category from the pick list
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
  }
};

TEST_F(PersonIdentity, OneIdentityFromTheAddTheSameAfterEditsGoneWithTheDelete) {
  store_categories({"FRIENDS"});
  add_anne();
  ASSERT_EQ(people().size(), 1u);
  const std::string uid = new_identity_of(1);

  s.keys("Ctrl-Home 'Jones' F10");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, 1), End::returned);
  s.keys("F5 'Likes tea' F10 F10");  // the memo's save is a change too
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, 1), End::returned);
  const book::NamesBuffer edited = person(1);
  EXPECT_EQ(edited.LNAME.clip(), "Jones");
  EXPECT_EQ(edited.MEMO.line(1).substr(0, 9), "Likes tea");
  EXPECT_EQ(entry(1), book::uid_payload(uid));

  s.keys("Enter");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kDelete, 1), End::returned);
  EXPECT_TRUE(people().empty());
  EXPECT_EQ(entry(1), std::nullopt);

  // The next person in that record is someone else.
  add_anne();
  EXPECT_NE(new_identity_of(1), uid);
}

// F5 on a person not stored yet: the memo's save adds them, with their identity; the names
// form's own save after it is a change, and leaves it.
TEST_F(PersonIdentity, TheMemosAddGivesTheIdentity) {
  store_categories({"FAMILY"});
  s.keys("'Smith' Enter 'Anne' F5 'Likes tea' F10");
  s.then([&] { s.keys("Enter F10"); });  // the category, then the names form's save
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
  ASSERT_EQ(people().size(), 1u);
  new_identity_of(1);
  s.with_files([] { EXPECT_EQ(book::CARDS().record_count(), 1u); });
}

// An entry left for a record number whose person was deleted (a delete whose card store step
// did not happen) is replaced by the next add of that record number.
TEST_F(PersonIdentity, AnEntryLeftForTheRecordIsReplacedByTheAdd) {
  store_categories({"FRIENDS"});
  s.with_files([] {
    book::CardStore store(book::CARDS());
    EXPECT_TRUE(store.write(1, book::uid_payload("stale") + std::string(2000, 'x')));
  });
  add_anne();
  EXPECT_NE(new_identity_of(1), "stale");
  s.with_files([] { EXPECT_EQ(book::CARDS().record_count(), 1u); });
}

// Keys of the card store found damaged while the program runs are rebuilt, and the person
// still gets their entry.
TEST_F(PersonIdentity, DamagedKeysOfTheCardStoreAreRebuiltForTheAdd) {
  store_categories({"FRIENDS"});
  s.with_files([] {
    book::CardStore store(book::CARDS());
    EXPECT_TRUE(store.write(7, book::uid_payload("someone else")));
  });
  std::vector<std::uint8_t> keys = *s.files.contents("data/CARDS.K01");
  ASSERT_GT(keys.size(), 4096u + 100u);
  keys[4096 + 100] ^= 0x01;  // the root page, which the open does not read
  s.files.set_contents("data/CARDS.K01", keys);
  add_anne();
  new_identity_of(1);
  EXPECT_EQ(entry(7), book::uid_payload("someone else"));
  store::CheckResult check = store::check_file(book::cards_def(), s.files, "data");
  EXPECT_EQ(check.outcome, store::CheckResult::Outcome::consistent) << check.summary;
}

// A card store that cannot be opened keeps no one from the book: people are added, changed
// and deleted, and the card store is left as it was for kithly-tool check to name.
TEST_F(PersonIdentity, ABookGoesOnWithoutACardStoreThatCannotBeOpened) {
  store_categories({"FRIENDS"});
  std::vector<std::uint8_t> cards = *s.files.contents("data/CARDS.DAT");
  // The payload size in both copies of the header: another record layout.
  cards[20] ^= 0x01;
  cards[256 + 20] ^= 0x01;
  s.files.set_contents("data/CARDS.DAT", cards);
  add_anne();
  s.keys("Ctrl-Home 'Jones' F10");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, 1), End::returned);
  ASSERT_EQ(people().size(), 1u);
  EXPECT_EQ(people()[0].LNAME.clip(), "Jones");
  s.keys("Enter");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kDelete, 1), End::returned);
  EXPECT_TRUE(people().empty());
  EXPECT_EQ(s.files.contents("data/CARDS.DAT"), cards);
}

}  // namespace
}  // namespace kithly::testing
