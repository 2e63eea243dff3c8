#include "store/entry_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform_doubles/memory_file_system.h"

namespace kithly::store {
namespace {

using platform::MemoryFileSystem;

constexpr std::size_t kEntry = 12;
const std::string kWork = "/book/PEOPLE.SRT";

// Entries with many equal leading bytes, so that order is often decided late.
std::vector<std::string> random_entries(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    // The first 8 bytes take one of two letters, which gives 256 prefixes, so 5000 entries must
    // share them and later bytes have to decide. The last byte is the index modulo 256.
    std::string e(kEntry, 'A');
    for (std::size_t b = 0; b < kEntry; ++b)
      e[b] = static_cast<char>('A' + random() % (b < 8 ? 2 : 200));
    e[kEntry - 1] = static_cast<char>(i);
    out.push_back(e);
  }
  return out;
}

Status sort_through(MemoryFileSystem& fs, std::size_t budget_entries,
                    const std::vector<std::string>& in, std::vector<std::string>& out,
                    bool& work_file_used) {
  SpillFile spill(fs, kWork);
  // The budget is in bytes: room for 700 entries is 700 * 12 = 8400.
  EntrySorter sorter(kEntry, budget_entries * kEntry, spill);
  for (const std::string& e : in) {
    Status status = sorter.add(reinterpret_cast<const std::uint8_t*>(e.data()));
    if (!status.ok()) return status;
  }
  Status status = sorter.finish();
  // Looked at after finish but before the first read, while spill still lives; once this function
  // has returned, the callers expect the file to be gone.
  work_file_used = fs.exists(kWork);
  const std::uint8_t* entry = nullptr;
  // next reports the end as ok with a null entry, so the returned status tells the end from a
  // failure.
  while (status.ok() && (status = sorter.next(entry)).ok() && entry != nullptr)
    out.emplace_back(reinterpret_cast<const char*>(entry), kEntry);
  return status;
}

TEST(EntrySorter, GivesEveryEntryBackInOrderWhateverTheRoomItHas) {
  struct Case {
    std::size_t count;
    std::size_t budget_entries;
    bool spills;
  };
  const Case cases[] = {
      {0, 100, false},    {1, 100, false}, {5000, 10000, false},
      {5000, 700, true},  {5000, 1, true},  // every entry a run of its own
      {5000, 4999, true},                   // one full run and a short one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " entries, room for " +
                 std::to_string(c.budget_entries));
    MemoryFileSystem fs;
    std::vector<std::string> in = random_entries(c.count, static_cast<unsigned>(c.count));
    std::vector<std::string> out;
    bool work_file_used = false;
    ASSERT_TRUE(sort_through(fs, c.budget_entries, in, out, work_file_used).ok());
    // std::string compares chars as unsigned bytes, so the sorter must put bytes above 127 last as
    // well.
    std::sort(in.begin(), in.end());
    EXPECT_EQ(out, in);
    EXPECT_EQ(work_file_used, c.spills);
    EXPECT_FALSE(fs.exists(kWork));
  }
}

TEST(EntrySorter, AWorkFileLeftByACrashIsRemovedAndOneThatFailsIsToldAndRemoved) {
  MemoryFileSystem fs;
  // 100 bytes are no whole number of 12-byte entries; the ten results below show that none of the
  // old content is taken as input.
  fs.set_contents(kWork, std::vector<std::uint8_t>(100, 7));
  std::vector<std::string> out;
  bool used = false;
  ASSERT_TRUE(sort_through(fs, 1, random_entries(10, 1), out, used).ok());
  EXPECT_TRUE(used);
  EXPECT_EQ(out.size(), 10u);
  EXPECT_FALSE(fs.exists(kWork));

  for (auto fault : {MemoryFileSystem::Fault::no_space, MemoryFileSystem::Fault::io_error}) {
    for (int nth : {1, 2, 3}) {  // making the file, its first run, a later run
      SCOPED_TRACE(nth);
      fs.inject(nth, fault);
      // sort_through appends, so entries read in the round before must go first.
      out.clear();
      Status status = sort_through(fs, 100, random_entries(1000, 2), out, used);
      EXPECT_FALSE(status.ok());
      EXPECT_FALSE(status.detail.empty());
      EXPECT_FALSE(fs.exists(kWork));
      fs.clear_fault();
    }
  }
}

}  // namespace
}  // namespace kithly::store
