#include "exchange/sync_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"

// The state of the last sync is read back as it was written, and a state that is not whole,
// or was changed by anything else, is named as damaged and never half used.
namespace kithly::exchange {
namespace {

using platform::MemoryFileSystem;

SyncState a_state() {
  SyncState state;
  state.folder = "/home/anne/contacts book";
  SyncedPerson anne{"anne 1.vcf", 1, 2, {1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1}, {9}, {}};
  state.people["uid with blanks%and\nbreaks"] = anne;
  state.people["bob"].file = "bob.vcf";
  return state;
}

std::string text_of(MemoryFileSystem& disk) {
  auto bytes = disk.contents("d/SYNC.STA");
  return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

TEST(SyncState, IsReadBackAsItWasWritten) {
  MemoryFileSystem disk;
  SyncState read;
  std::string problem;
  EXPECT_EQ(read_sync_state(disk, "d", read, problem), StateRead::none);
  ASSERT_EQ(write_sync_state(disk, "d", a_state()), platform::FileStatus::ok);
  ASSERT_EQ(read_sync_state(disk, "d", read, problem), StateRead::read) << problem;
  EXPECT_EQ(read, a_state());
}

TEST(SyncState, AStateNotWholeOrChangedIsDamaged) {
  MemoryFileSystem written;
  ASSERT_EQ(write_sync_state(written, "d", a_state()), platform::FileStatus::ok);
  const std::string whole = text_of(written);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() - 10)},
      {"cut at a line", whole.substr(0, whole.find("\nP ") + 1)},
      {"a byte changed",
       [&] {
         std::string t = whole;
         t[t.find("bob.vcf")] = 'c';
         return t;
       }()},
      {"empty", ""},
      {"another file", "NAMES\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem disk;
    disk.set_contents("d/SYNC.STA", std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
    SyncState read;
    std::string problem;
    EXPECT_EQ(read_sync_state(disk, "d", read, problem), StateRead::damaged);
    EXPECT_NE(problem, "");
    EXPECT_TRUE(read.people.empty());
  }
}

TEST(SyncState, AFileNameThatLeadsOutOfTheFolderIsNotTaken) {
  for (const char* file : {"../escape.vcf", "sub/card.vcf", ".hidden.vcf"}) {
    SCOPED_TRACE(file);
    SyncState state;
    state.folder = "cards";
    state.people["u"].file = file;
    MemoryFileSystem disk;
    ASSERT_EQ(write_sync_state(disk, "d", state), platform::FileStatus::ok);
    SyncState read;
    std::string problem;
    EXPECT_EQ(read_sync_state(disk, "d", read, problem), StateRead::damaged);
  }
}

}  // namespace
}  // namespace kithly::exchange
