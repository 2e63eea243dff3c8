#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"
#include "store/redo_log.h"

// A new file needs little room: its redo log starts small and grows in steps as saves need
// it. A create that cannot finish leaves no file of the set behind.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Names = std::vector<std::string>;

constexpr const char* kLog = "d/PEOPLE.JNL";

const Names kWholeSet = {"d/PEOPLE.DAT", "d/PEOPLE.JNL", "d/PEOPLE.K01", "d/PEOPLE.K02",
                         "d/PEOPLE.K03", "d/PEOPLE.K04", "d/PEOPLE.MEM"};

bool add(KeyedFile& file, PeopleBuffers& b, int n) {
  b.set(base::numbered("Person", n), "F", 1, 2, "Cat", "Co");
  b.set_memo("a memo for " + base::numbered("Person", n));
  file.add();
  return file.error_code() == 0;
}

// Disks from nothing up to room for the set, and a write or sync failing at each point of
// the create: the create makes the whole set or reports the fault and leaves none of it.
TEST(SmallDisk, ACreateMakesTheWholeSetOrNothing) {
  int made = 0;
  int refused = 0;
  for (std::uint64_t capacity = 0;; capacity += 2048) {
    SCOPED_TRACE("a disk of " + std::to_string(capacity) + " bytes");
    MemoryFileSystem fs;
    fs.set_capacity(capacity);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.create();
    if (file.error_code() == 0) {
      EXPECT_EQ(fs.names(), kWholeSet);
      EXPECT_LT(capacity, RedoLog::kMadeSize) << "a small disk gets a file";
      ++made;
      break;
    }
    EXPECT_EQ(file.error_text(), "DISK FULL");
    EXPECT_EQ(fs.names(), Names{});
    ++refused;
  }
  EXPECT_EQ(made, 1);
  EXPECT_GT(refused, 4);
  for (const auto fault : {MemoryFileSystem::Fault::io_error, MemoryFileSystem::Fault::no_space}) {
    for (int point = 1;; ++point) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " +
                   std::to_string(point));
      MemoryFileSystem fs;
      fs.inject(point, fault);
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.create();
      if (file.error_code() == 0) {
        EXPECT_EQ(fs.names(), kWholeSet);
        file.close();
        if (fs.mutations() < point) break;
        continue;
      }
      EXPECT_EQ(fs.names(), Names{});
      fs.clear_fault();
      file.create();
      EXPECT_EQ(file.error_code(), 0) << "a create after a failed one: " << file.error_detail();
    }
  }
}

// On a disk with room for a few hundred saves the file is made and takes them until the
// disk is full; each save told as done is there after the next open.
TEST(SmallDisk, AFileOnASmallDiskTakesSavesUntilItIsFull) {
  MemoryFileSystem fs;
  fs.set_capacity(256 << 10);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  int added = 0;
  while (add(file, b, added)) ++added;
  EXPECT_EQ(file.error_text(), "DISK FULL");
  EXPECT_GT(added, 100);
  file.close();
  fs.set_capacity(UINT64_MAX);
  file.open();
  if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(file.record_count(), static_cast<std::uint32_t>(added));
  file.get(static_cast<std::uint32_t>(added));
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(b.person.lname.clip(), base::numbered("Person", added - 1));
}

// The log grows only as the entries of a round need it, each step doubling it, up to its
// full size, which it then keeps through checkpoints and opens.
TEST(SmallDisk, TheLogGrowsInStepsToItsFullSizeAndKeepsIt) {
  MemoryFileSystem fs;
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  std::set<std::uint64_t> sizes = {fs.contents(kLog)->size()};
  EXPECT_LT(*sizes.begin(), RedoLog::kMadeSize / 16);
  std::uint64_t last = *sizes.begin();
  for (int n = 0; n < 14000; ++n) {
    ASSERT_TRUE(add(file, b, n)) << file.error_detail();
    const std::uint64_t size = fs.contents(kLog)->size();
    ASSERT_GE(size, last);
    last = size;
    sizes.insert(size);
  }
  EXPECT_EQ(last, RedoLog::kMadeSize);
  for (auto it = std::next(sizes.begin()); it != sizes.end(); ++it) {
    if (*it == RedoLog::kMadeSize) continue;
    EXPECT_EQ(*it, 2 * *std::prev(it)) << "a step that is not double the one before";
  }
  EXPECT_EQ(sizes.size(), 8u);
  file.close();
  file.open();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  ASSERT_TRUE(add(file, b, 14000));
  EXPECT_EQ(fs.contents(kLog)->size(), RedoLog::kMadeSize);
}

}  // namespace
}  // namespace kithly::store
