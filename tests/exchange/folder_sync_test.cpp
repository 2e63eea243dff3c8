#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "book/program_files.h"
#include "exchange/sync_state.h"
#include "platform/posix_file_system.h"
#include "support/folder_test.h"
#include "support/sync_sides.h"

// A sync of the book with a vCard folder on the real file system: each change on one side
// since the last sync reaches the other, a person on both sides is never doubled, and no
// change is lost, whichever sides changed.
namespace kithly::testing {
namespace {

const Person kAnne{.fname = "Anne",
                   .lname = "Smith",
                   .h_phone = "(555)555-0101",
                   .company = "Acme",
                   .memo = {{1, "E-mail: anne@example.org"}}};
const Person kBob{.fname = "Bob", .lname = "Jones", .company = "Initech"};

bool said_has(const SyncSides& sides, const std::string& text) {
  for (const std::string& line : sides.said())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool memo_has(const book::NamesBuffer& person, const std::string& text) {
  return person.MEMO.view().find(text) != std::string_view::npos;
}

struct Case {
  const char* name;
  // Changes made after a first sync of Anne and Bob.
  std::function<void(SyncSides&)> change;
  std::function<void(SyncSides&, const exchange::SyncOutcome&)> check;
};

const Case kCases[] = {
    {"a person added in the book is written to the folder",
     [](SyncSides& s) { s.add({.fname = "Carl", .lname = "Doe", .company = "Hooli"}); },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.folder.added, 1u);
       const std::string file = s.file_of("Carl Doe");
       ASSERT_NE(file, "");
       EXPECT_NE(s.cards()[file].find("ORG:Hooli"), std::string::npos);
     }},
    {"a card added in the folder comes into the book, photo and all",
     [](SyncSides& s) {
       s.put_card("carl.vcf", card({"UID:carl-1", "N:Doe;Carl;;;", "FN:Carl Doe",
                                    "PHOTO;ENCODING=b;TYPE=JPEG:QUJD", "X-PHONE-APP:kept"}));
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.book.added, 1u);
       ASSERT_TRUE(s.people().contains("Carl Doe"));
       const std::string kept = s.payload("Carl Doe").value_or("");
       EXPECT_NE(kept.find("UID:carl-1"), std::string::npos);
       EXPECT_NE(kept.find("PHOTO;ENCODING=b;TYPE=JPEG:QUJD"), std::string::npos);
       EXPECT_NE(kept.find("X-PHONE-APP:kept"), std::string::npos);
     }},
    {"a change in the book is written to the person's file",
     [](SyncSides& s) {
       s.change("Anne Smith", [](book::NamesBuffer& p) { p.COMPANY = "Globex"; });
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.folder.changed, 1u);
       EXPECT_NE(s.cards()[s.file_of("Anne Smith")].find("ORG:Globex"), std::string::npos);
     }},
    {"a change in the folder comes into the book",
     [](SyncSides& s) { ASSERT_TRUE(s.edit_card("Anne Smith", "ORG:Acme", "ORG:Globex")); },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.book.changed, 1u);
       EXPECT_EQ(s.people()["Anne Smith"].COMPANY.clip(), "Globex");
       EXPECT_EQ(s.people()["Anne Smith"].H_PHONE.clip(), "(555)555-0101");
     }},
    {"a person deleted in the book is deleted in the folder",
     [](SyncSides& s) { ASSERT_TRUE(s.remove("Bob Jones")); },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.folder.deleted, 1u);
       EXPECT_EQ(s.file_of("Bob Jones"), "");
       EXPECT_EQ(s.cards().size(), 1u);
     }},
    {"a card deleted in the folder is deleted in the book",
     [](SyncSides& s) { s.remove_card(s.file_of("Bob Jones")); },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.book.deleted, 1u);
       EXPECT_FALSE(s.people().contains("Bob Jones"));
     }},
    {"changes to different parts on both sides are merged",
     [](SyncSides& s) {
       s.change("Anne Smith", [](book::NamesBuffer& p) { p.COMPANY = "Globex"; });
       ASSERT_TRUE(s.edit_card("Anne Smith", "(555)555-0101", "(555)555-0199"));
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.conflicts, 0u);
       const book::NamesBuffer anne = s.people()["Anne Smith"];
       EXPECT_EQ(anne.COMPANY.clip(), "Globex");
       EXPECT_EQ(anne.H_PHONE.clip(), "(555)555-0199");
       const std::string text = s.cards()[s.file_of("Anne Smith")];
       EXPECT_NE(text.find("ORG:Globex"), std::string::npos);
       EXPECT_NE(text.find("(555)555-0199"), std::string::npos);
     }},
    {"a part changed on both sides keeps the book's and puts the folder's in the memo",
     [](SyncSides& s) {
       s.change("Anne Smith", [](book::NamesBuffer& p) { p.COMPANY = "Globex"; });
       ASSERT_TRUE(s.edit_card("Anne Smith", "ORG:Acme", "ORG:Umbrella"));
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.conflicts, 1u);
       EXPECT_TRUE(said_has(s, "Anne Smith: changed on both sides: the book's company kept"));
       const book::NamesBuffer anne = s.people()["Anne Smith"];
       EXPECT_EQ(anne.COMPANY.clip(), "Globex");
       EXPECT_TRUE(memo_has(anne, "Conflict: company: Umbrella"));
       EXPECT_TRUE(memo_has(anne, "E-mail: anne@example.org"));
       EXPECT_NE(s.payload("Anne Smith").value_or("").find("ORG:Umbrella"), std::string::npos);
       const std::string text = s.cards()[s.file_of("Anne Smith")];
       EXPECT_NE(text.find("ORG:Globex"), std::string::npos);
       EXPECT_NE(text.find("Conflict: company: Umbrella"), std::string::npos);
     }},
    {"a person deleted in the book but changed in the folder is kept, with the change",
     [](SyncSides& s) {
       ASSERT_TRUE(s.remove("Bob Jones"));
       ASSERT_TRUE(s.edit_card("Bob Jones", "ORG:Initech", "ORG:Vandelay"));
     },
     [](SyncSides& s, const exchange::SyncOutcome&) {
       ASSERT_TRUE(s.people().contains("Bob Jones"));
       EXPECT_EQ(s.people()["Bob Jones"].COMPANY.clip(), "Vandelay");
       EXPECT_NE(s.file_of("Bob Jones"), "");
     }},
    {"a card deleted in the folder but changed in the book is kept, with the change",
     [](SyncSides& s) {
       s.remove_card(s.file_of("Bob Jones"));
       s.change("Bob Jones", [](book::NamesBuffer& p) { p.COMPANY = "Vandelay"; });
     },
     [](SyncSides& s, const exchange::SyncOutcome&) {
       EXPECT_EQ(s.people()["Bob Jones"].COMPANY.clip(), "Vandelay");
       EXPECT_NE(s.cards()[s.file_of("Bob Jones")].find("ORG:Vandelay"), std::string::npos);
     }},
    {"a renamed file stays the person's",
     [](SyncSides& s) {
       const std::string file = s.file_of("Anne Smith");
       const std::string text = s.cards()[file];
       s.remove_card(file);
       s.put_card("renamed-by-a-phone.vcf", text);
       s.change("Anne Smith", [](book::NamesBuffer& p) { p.COMPANY = "Globex"; });
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.folder.deleted + o.folder.added + o.book.deleted + o.book.added, 0u);
       EXPECT_EQ(s.cards().size(), 2u);
       EXPECT_NE(s.cards()["renamed-by-a-phone.vcf"].find("ORG:Globex"), std::string::npos);
     }},
    {"a card with no UID is known by its file's name",
     [](SyncSides& s) {
       s.put_card("no-uid.vcf", card({"N:Roe;Dana;;;", "FN:Dana Roe"}));
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.book.added, 1u);
       EXPECT_NE(s.payload("Dana Roe").value_or("").find("UID:no-uid\r\n"), std::string::npos);
       EXPECT_EQ(s.sync().book.added, 0u);
       EXPECT_EQ(s.people().size(), 3u);
     }},
    {"a card that cannot be read is left alone and named, and its person kept",
     [](SyncSides& s) {
       s.put_card("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nno colon here\r\n");
       s.put_card(s.file_of("Bob Jones"), "not a card at all\r\n");
     },
     [](SyncSides& s, const exchange::SyncOutcome& o) {
       EXPECT_EQ(o.left_alone, 2u);
       EXPECT_TRUE(said_has(s, "broken.vcf: left alone: "));
       EXPECT_EQ(s.cards()["broken.vcf"], "BEGIN:VCARD\r\nVERSION:3.0\r\nno colon here\r\n");
       EXPECT_TRUE(s.people().contains("Bob Jones"));
       EXPECT_EQ(o.book.deleted, 0u);
     }},
};

class FolderSync : public FolderTest {};

TEST_F(FolderSync, EachChangeReachesTheOtherSideAndNothingIsLost) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    platform::PosixFileSystem files;
    SyncSides sides(files, dir() + "/book", dir() + "/cards");
    std::filesystem::create_directories(dir() + "/book");
    sides.add(kAnne);
    sides.add(kBob);
    const exchange::SyncOutcome first = sides.sync();
    ASSERT_EQ(first.failure, "");
    ASSERT_EQ(first.folder.added, 2u);
    c.change(sides);
    const exchange::SyncOutcome outcome = sides.sync();
    EXPECT_EQ(outcome.failure, "");
    c.check(sides, outcome);
    // Whatever happened, the next sync finds both sides the same.
    const exchange::SyncOutcome again = sides.sync();
    EXPECT_EQ(exchange::sync_summary(again),
              "folder: 0 added, 0 changed, 0 deleted; book: 0 added, 0 changed, 0 deleted; 0 "
              "in conflict");
    TearDown();
  }
}

class FolderSyncOnce : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    std::filesystem::create_directories(dir() + "/book");
    sides_.emplace(files_, dir() + "/book", dir() + "/cards");
  }
  platform::PosixFileSystem files_;
  std::optional<SyncSides> sides_;
};

TEST_F(FolderSyncOnce, AFirstSyncMeetsPeopleByUidThenByNameAndEmailAndDoublesNoOne) {
  sides_->add(kAnne);
  sides_->add(kBob);
  sides_->put_card("phone-anne.vcf", card({"UID:phone-anne", "N:Smith;Anne;;;", "FN:Anne Smith",
                                           "EMAIL:anne@example.org", "NICKNAME:Annie"}));
  sides_->put_card("carl.vcf", card({"UID:carl-1", "N:Doe;Carl;;;", "FN:Carl Doe"}));
  const exchange::SyncOutcome outcome = sides_->sync();
  ASSERT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.book.added, 1u);
  EXPECT_EQ(outcome.folder.added, 1u);  // Bob
  EXPECT_EQ(outcome.conflicts, 0u);
  const auto people = sides_->people();
  EXPECT_EQ(people.size(), 3u);
  EXPECT_TRUE(people.contains("Carl Doe"));
  EXPECT_FALSE(people.contains("Anne Smith #2"));
  EXPECT_EQ(sides_->cards().size(), 3u);
  // Anne takes the phone's identity, and keeps what the phone knows of her.
  const std::string anne = sides_->payload("Anne Smith").value_or("");
  EXPECT_EQ(anne.rfind("UID:phone-anne\r\n", 0), 0u);
  EXPECT_NE(anne.find("NICKNAME:Annie"), std::string::npos);
  EXPECT_EQ(people.at("Anne Smith").COMPANY.clip(), "Acme");
  EXPECT_NE(sides_->cards()["phone-anne.vcf"].find("ORG:Acme"), std::string::npos);
}

TEST_F(FolderSyncOnce, DeletingMoreThanHalfOfASideAsksForForce) {
  for (const char* name : {"Anne", "Bob", "Carl"}) sides_->add({.fname = name, .lname = "Doe"});
  ASSERT_EQ(sides_->sync().failure, "");
  // The folder emptied, as a server that answered nothing or the wrong disk would leave it.
  for (const auto& [file, text] : sides_->cards()) sides_->remove_card(file);
  exchange::SyncOutcome refused = sides_->sync();
  EXPECT_EQ(refused.refused, "3 of the 3 people in the book would be deleted");
  EXPECT_EQ(sides_->people().size(), 3u);
  EXPECT_EQ(sides_->sync(true).book.deleted, 3u);
  EXPECT_TRUE(sides_->people().empty());
}

TEST_F(FolderSyncOnce, ADryRunSaysWhatWouldBeDoneAndWritesNothing) {
  sides_->add(kAnne);
  ASSERT_EQ(sides_->sync().failure, "");
  sides_->add(kBob);
  ASSERT_TRUE(sides_->edit_card("Anne Smith", "ORG:Acme", "ORG:Globex"));
  const auto cards = sides_->cards();
  const std::string state = [&] {
    std::ifstream in(dir() + "/book/" + exchange::kSyncStateName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const exchange::SyncOutcome outcome = sides_->sync(false, true);
  EXPECT_EQ(exchange::sync_summary(outcome),
            "folder: 1 added, 0 changed, 0 deleted; book: 0 added, 1 changed, 0 deleted; 0 in "
            "conflict");
  EXPECT_TRUE(said_has(*sides_, "Bob Jones ("));
  EXPECT_TRUE(said_has(*sides_, "would be written to the folder"));
  EXPECT_EQ(sides_->cards(), cards);
  EXPECT_EQ(sides_->people()["Anne Smith"].COMPANY.clip(), "Acme");
  std::ifstream in(dir() + "/book/" + exchange::kSyncStateName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), state);
}

TEST_F(FolderSyncOnce, AStateThatIsNotWholeStopsTheSyncAndIsNamed) {
  sides_->add(kAnne);
  ASSERT_EQ(sides_->sync().failure, "");
  const std::string path = dir() + "/book/" + exchange::kSyncStateName;
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
  sides_->remove_card(sides_->file_of("Anne Smith"));
  const exchange::SyncOutcome outcome = sides_->sync();
  EXPECT_NE(outcome.failure.find("SYNC.STA: not a sync state of KITHLY, or not whole"),
            std::string::npos);
  EXPECT_TRUE(sides_->people().contains("Anne Smith"));
}

TEST_F(FolderSyncOnce, WhileTheProgramHasTheFolderOpenNothingIsDone) {
  sides_->add(kAnne);
  book::ProgramFiles program(files_, dir() + "/book");
  program.names().open();
  ASSERT_EQ(program.names().error_code(), 0);
  const exchange::SyncOutcome outcome = sides_->sync();
  EXPECT_TRUE(outcome.held_by_program);
  EXPECT_EQ(outcome.failure, "KITHLY has the folder open: close it and sync again");
  EXPECT_TRUE(sides_->cards().empty());
}

}  // namespace
}  // namespace kithly::testing
