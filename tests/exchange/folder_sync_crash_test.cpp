#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/memory_file_system.h"
#include "support/sync_sides.h"

// A sync stopped at any write or sync of the book, the state or the folder, by a killed
// program or a power cut, is finished by the next sync: the end is the one a sync that was
// never stopped gives, with no one lost, doubled or brought back.
namespace kithly::testing {
namespace {

using platform::MemoryFileSystem;

std::unique_ptr<MemoryFileSystem> copy_of(const MemoryFileSystem& from) {
  auto copy = std::make_unique<MemoryFileSystem>();
  for (const std::string& name : from.names()) copy->set_contents(name, *from.contents(name));
  return copy;
}

// What a user would compare: each person's name, company, home phone and memo; each card
// file's name and the person it names.
struct Sides {
  std::map<std::string, std::string> people;
  std::map<std::string, std::string> files;
  bool operator==(const Sides&) const = default;
};

Sides sides_of(SyncSides& sides) {
  Sides seen;
  for (const auto& [name, person] : sides.people())
    seen.people[name] =
        person.COMPANY.clip() + "|" + person.H_PHONE.clip() + "|" + std::string(person.MEMO.view());
  for (const auto& [file, text] : sides.cards()) {
    const std::size_t fn = text.find("\nFN:");
    seen.files[file] = text.substr(fn + 4, text.find('\r', fn) - fn - 4);
  }
  return seen;
}

// Both sides synced once, then changed on both: an add, a change, a delete and a
// conflict on each side, and a change to different parts of one person on both.
std::unique_ptr<MemoryFileSystem> changed_sides() {
  auto disk = std::make_unique<MemoryFileSystem>();
  SyncSides sides(*disk, "book", "cards");
  sides.add({.fname = "Anne", .lname = "Smith", .h_phone = "(555)555-0101", .company = "Acme"});
  sides.add({.fname = "Bob", .lname = "Jones", .company = "Initech"});
  sides.add({.fname = "Carl", .lname = "Doe", .company = "Hooli"});
  sides.add({.fname = "Fay", .lname = "Wu", .company = "Wonka"});
  EXPECT_EQ(sides.sync().failure, "");
  sides.add({.fname = "Dora", .lname = "Lee", .company = "Stark"});
  sides.change("Anne Smith", [](book::NamesBuffer& p) { p.COMPANY = "Globex"; });
  sides.change("Carl Doe", [](book::NamesBuffer& p) { p.COMPANY = "Book Co"; });
  sides.remove("Bob Jones");
  sides.put_card("eve.vcf", card({"UID:eve-1", "N:Ng;Eve;;;", "FN:Eve Ng", "ORG:Tyrell"}));
  EXPECT_TRUE(sides.edit_card("Anne Smith", "555-0101", "555-0199"));
  EXPECT_TRUE(sides.edit_card("Carl Doe", "ORG:Hooli", "ORG:Folder Co"));
  sides.remove_card(sides.file_of("Fay Wu"));
  return disk;
}

TEST(FolderSyncCrash, ASyncStoppedAtAnyWriteOrSyncIsFinishedByTheNext) {
  const std::unique_ptr<MemoryFileSystem> start = changed_sides();
  std::unique_ptr<MemoryFileSystem> whole = copy_of(*start);
  SyncSides reference(*whole, "book", "cards");
  ASSERT_EQ(reference.sync().failure, "");
  const Sides expected = sides_of(reference);
  ASSERT_EQ(expected.people.size(), 4u);
  ASSERT_EQ(expected.files.size(), 4u);

  for (bool keep_unsynced : {false, true}) {
    int stops = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE((keep_unsynced ? "killed at call " : "power cut at call ") +
                   std::to_string(nth));
      std::unique_ptr<MemoryFileSystem> disk = copy_of(*start);
      SyncSides sides(*disk, "book", "cards");
      disk->inject(nth, MemoryFileSystem::Fault::crash);
      const bool stopped = !sides.sync().failure.empty() || disk->mutations() >= nth;
      disk->clear_fault();
      if (!stopped) break;
      ++stops;
      disk->power_cut(keep_unsynced);
      const exchange::SyncOutcome finished = sides.sync();
      ASSERT_EQ(finished.failure, "");
      EXPECT_EQ(sides_of(sides), expected);
      EXPECT_EQ(exchange::sync_summary(sides.sync()),
                "folder: 0 added, 0 changed, 0 deleted; book: 0 added, 0 changed, 0 deleted; "
                "0 in conflict");
      if (::testing::Test::HasFailure()) return;
    }
    // The book's commits, the folder's cards and the state each take several calls.
    EXPECT_GT(stops, 40);
  }
}

}  // namespace
}  // namespace kithly::testing
