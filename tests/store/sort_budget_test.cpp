#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// A rebuild and a check sort the key entries in memory, or through the work file when
// they pass the room given: either way the keys they make and judge are the same.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;

const char* const kKeys[] = {"d/PEOPLE.K01", "d/PEOPLE.K02", "d/PEOPLE.K03", "d/PEOPLE.K04"};

// 300 records in an order no key has, then keys rebuilt in `sort_bytes` of memory.
std::vector<Bytes> rebuilt_keys(MemoryFileSystem& fs, std::size_t sort_bytes) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  for (int i = 0; i < 300; ++i) {
    b.set(base::numbered("Name", i * 37 % 300), "F", i % 12 + 1, i % 28 + 1,
          base::numbered("Cat", i % 7), base::numbered("Co", i % 11));
    file.add();
  }
  file.set_sort_bytes(sort_bytes);
  file.rebuild_keys();
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
  file.close();
  std::vector<Bytes> keys;
  for (const char* key : kKeys) keys.push_back(*fs.contents(key));
  EXPECT_FALSE(fs.exists("d/PEOPLE.SRT"));
  return keys;
}

TEST(SortBudget, KeysRebuiltAndCheckedThroughTheWorkFileAreTheSame) {
  MemoryFileSystem in_memory;
  MemoryFileSystem through_work_file;
  EXPECT_EQ(rebuilt_keys(in_memory, kSortBytes), rebuilt_keys(through_work_file, 256));
  EXPECT_EQ(check_file(testing::people_def(), through_work_file, "d", 256).outcome,
            CheckResult::Outcome::consistent);
  // A record whose slot is damaged is missing from every key; both checks say so alike.
  for (MemoryFileSystem* fs : {&in_memory, &through_work_file}) {
    Bytes data = *fs->contents("d/PEOPLE.DAT");
    data[512 + 149 * (74 + 12) + 20] ^= 0x01;
    fs->set_contents("d/PEOPLE.DAT", data);
  }
  const CheckResult small = check_file(testing::people_def(), through_work_file, "d", 256);
  const CheckResult roomy = check_file(testing::people_def(), in_memory, "d");
  EXPECT_EQ(small.outcome, CheckResult::Outcome::inconsistent);
  EXPECT_GT(small.problems.size(), 1u);
  EXPECT_EQ(small.problems, roomy.problems);
  EXPECT_FALSE(through_work_file.exists("d/PEOPLE.SRT"));
}

}  // namespace
}  // namespace kithly::store
