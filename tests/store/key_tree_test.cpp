#include "store/key_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

#include "base/bytes.h"
#include "platform_doubles/memory_file_system.h"

namespace kithly::store {
namespace {

// Wide entries make pages of 19 entries, so a few thousand entries give a tree of
// several levels; a cache of 8 pages makes every operation go through eviction.
constexpr std::size_t kEntry = 204;

// The value stands as digits at the left, blank filled, and the record number takes the last 4
// bytes, high byte first. Plain byte comparison then orders equal values by record: 255 ends in 00
// 00 00 FF and sorts before 256, 00 00 01 00. Values of different lengths sort as text, so "10"
// comes before "9".
std::string entry_for(unsigned value, unsigned record) {
  std::string e(kEntry, ' ');
  std::string digits = std::to_string(value);
  e.replace(0, digits.size(), digits);
  base::put_be32(reinterpret_cast<std::uint8_t*>(e.data()) + kEntry - 4, record);
  return e;
}

const std::uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The entries of `sorted`, one after another, for a build.
KeyTree::EntrySource entries_of(const std::string& sorted) {
  // Holds `sorted` by reference, so the string must live until the build has returned; the
  // position is the lambda's own and moves on by one entry a call. A null entry tells the build
  // that the end is reached.
  return [&sorted, at = std::size_t{0}](const std::uint8_t*& entry) mutable {
    entry = at < sorted.size() ? bytes(sorted) + at : nullptr;
    at += kEntry;
    return Status{};
  };
}

std::function<void(const std::uint8_t*)> into(std::vector<std::uint8_t>& entries) {
  return [&entries](const std::uint8_t* e) { entries.insert(entries.end(), e, e + kEntry); };
}

TEST(KeyTree, MatchesAnOrderedSetThroughInsertsErasesAndSeeks) {
  platform::MemoryFileSystem fs;
  KeyFileIdentity id{1, kEntry, 99, 1234};
  std::unique_ptr<platform::File> file;
  ASSERT_EQ(fs.open("K", platform::OpenMode::create_trunc, file), platform::FileStatus::ok);
  // The temporary string made from "" lives to the end of this expression, which is long enough
  // because build has drained the source by then.
  ASSERT_TRUE(KeyTree::build(*file, id, 1, entries_of("")).ok());
  KeyTree tree;
  ASSERT_TRUE(tree.open(file.get(), id, 1).ok());
  ASSERT_TRUE(tree.cache().set_capacity(8).ok());

  std::mt19937 random(3);
  std::set<std::string> model;
  std::string out(kEntry, '\0');
  auto* out_bytes = reinterpret_cast<std::uint8_t*>(out.data());
  for (int step = 0; step < 20000; ++step) {
    // 500 values times 8 records give 4000 possible entries, so 20000 steps often meet one that is
    // already there. Inserting it again must succeed and leave a single copy, as in the set.
    std::string e = entry_for(random() % 500, random() % 8);
    if (random() % 3 != 0) {
      ASSERT_TRUE(tree.insert(bytes(e)).ok());
      model.insert(e);
    } else if (model.count(e) > 0) {
      ASSERT_TRUE(tree.erase(bytes(e)).ok());
      model.erase(e);
    } else {
      // Erasing an entry the tree does not hold is an error, not a silent success.
      EXPECT_EQ(tree.erase(bytes(e)).code, 46);
    }
    if (step % 7 == 0) {
      bool found = false;
      bool strict = random() % 2 == 0;
      ASSERT_TRUE(tree.seek_next(bytes(e), strict, out_bytes, found).ok());
      // Strict means greater than e, otherwise e itself will do. With entries A and C and e = A,
      // the strict seek finds C and the other finds A.
      auto it = strict ? model.upper_bound(e) : model.lower_bound(e);
      ASSERT_EQ(found, it != model.end());
      if (found) {
        EXPECT_EQ(out, *it);
      }
      ASSERT_TRUE(tree.seek_prev(bytes(e), strict, out_bytes, found).ok());
      // The bound is one past the answer, hence std::prev below. With entries A and C and e = A,
      // the strict bound is begin(), so nothing is found; otherwise it is C and the answer A.
      auto below = strict ? model.lower_bound(e) : model.upper_bound(e);
      ASSERT_EQ(found, below != model.begin());
      if (found) {
        EXPECT_EQ(out, *std::prev(below));
      }
    }
  }
  ASSERT_TRUE(tree.flush(2).ok());
  KeyTree reopened;
  ASSERT_TRUE(reopened.open(file.get(), id, 2).ok());
  EXPECT_EQ(reopened.open(file.get(), id, 1).code, 46);  // another generation
  // Opened once more after the refusal, so that the checks below do not depend on what a failed
  // open leaves behind.
  ASSERT_TRUE(reopened.open(file.get(), id, 2).ok());
  std::vector<std::string> problems;
  std::vector<std::uint8_t> entries;
  reopened.verify(problems, into(entries));
  EXPECT_TRUE(problems.empty()) << problems.front();
  std::string all;
  for (const auto& e : model) all += e;
  EXPECT_EQ(std::string(entries.begin(), entries.end()), all);
  EXPECT_GT(reopened.page_count(), 100u);

  // Walking the whole tree both ways, as reads in key order do.
  std::string probe(kEntry, '\0');
  bool found = true;
  auto it = model.begin();
  // Zero bytes sort before the digits that start an entry, so this seek finds the first one.
  // Strict seeks from the entry just found then give its successor, until found turns false at the
  // end.
  ASSERT_TRUE(reopened.seek_next(bytes(probe), false, out_bytes, found).ok());
  while (found) {
    ASSERT_NE(it, model.end());
    EXPECT_EQ(out, *it++);
    probe = out;
    ASSERT_TRUE(reopened.seek_next(bytes(probe), true, out_bytes, found).ok());
  }
  EXPECT_EQ(it, model.end());
}

// What reads in key order ask for ahead: the records of the entries beside the one the last
// seek found, nearest first, from its leaf only, and nothing once the tree has changed.
TEST(KeyTree, RecordsBesideTheLastSeekAreItsNeighboursInItsLeaf) {
  platform::MemoryFileSystem fs;
  KeyFileIdentity id{3, kEntry, 5, 77};
  std::string sorted;
  for (unsigned i = 0; i < 200; ++i) sorted += entry_for(10000 + i, 1000 + i);
  std::unique_ptr<platform::File> file;
  ASSERT_EQ(fs.open("K", platform::OpenMode::create_trunc, file), platform::FileStatus::ok);
  ASSERT_TRUE(KeyTree::build(*file, id, 1, entries_of(sorted)).ok());
  KeyTree tree;
  ASSERT_TRUE(tree.open(file.get(), id, 1).ok());
  std::uint32_t records[6];
  EXPECT_EQ(tree.records_beside_last_seek(true, 6, records), 0u);  // no seek yet

  std::string out(kEntry, '\0');
  auto* out_bytes = reinterpret_cast<std::uint8_t*>(out.data());
  std::size_t fewer_ahead = 0;
  for (unsigned i = 0; i < 200; ++i) {
    bool found = false;
    ASSERT_TRUE(
        tree.seek_next(bytes(entry_for(10000 + i, 1000 + i)), false, out_bytes, found).ok());
    ASSERT_TRUE(found);
    for (bool ahead : {true, false}) {
      const std::size_t n = tree.records_beside_last_seek(ahead, 6, records);
      // Records run in step with the values, so the neighbours are known by number: at i = 10
      // those ahead are 1011, 1012 and on, those behind 1009, 1008 and on.
      for (std::size_t k = 0; k < n; ++k)
        EXPECT_EQ(records[k], ahead ? 1000 + i + 1 + k : 1000 + i - 1 - k) << i;
      // Fewer than 6 ahead means the leaf ends near. With 19 entries to a leaf, 200 entries fill
      // about 11 leaves with some 6 such positions in each, about 66, well inside the bounds
      // checked below.
      if (ahead && n < 6) ++fewer_ahead;
      const bool at_an_end = ahead ? i == 199 : i == 0;
      if (at_an_end) {
        EXPECT_EQ(n, 0u);
      }
    }
  }
  // A leaf ends every 19 entries or so: few positions are that near to one.
  EXPECT_GT(fewer_ahead, 5u);
  EXPECT_LT(fewer_ahead, 100u);

  ASSERT_TRUE(tree.insert(bytes(entry_for(20000, 1))).ok());
  // Asked backward because the last seek stood on the highest entry, where looking ahead gives 0
  // even without a change.
  EXPECT_EQ(tree.records_beside_last_seek(false, 6, records), 0u);
}

TEST(KeyTree, BulkBuildGivesTheSortedEntries) {
  platform::MemoryFileSystem fs;
  KeyFileIdentity id{2, kEntry, 5, 77};
  std::string sorted;
  for (unsigned i = 0; i < 5000; ++i) sorted += entry_for(10000 + i, i);
  std::unique_ptr<platform::File> file;
  ASSERT_EQ(fs.open("K", platform::OpenMode::create_trunc, file), platform::FileStatus::ok);
  ASSERT_TRUE(KeyTree::build(*file, id, 3, entries_of(sorted)).ok());
  KeyTree tree;
  ASSERT_TRUE(tree.open(file.get(), id, 3).ok());
  std::vector<std::string> problems;
  std::vector<std::uint8_t> entries;
  tree.verify(problems, into(entries));
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(std::string(entries.begin(), entries.end()), sorted);
  // Inserting into a built tree splits its pages correctly.
  for (unsigned i = 0; i < 5000; i += 3)
    ASSERT_TRUE(tree.insert(bytes(entry_for(10000 + i, i + 7))).ok());
  // The entries inserted have an existing value with a record number 7 higher, so they are new
  // entries and not repeats. Steps of 3 from 0 to 4998 make 1667 of them.
  entries.clear();
  tree.verify(problems, into(entries));
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(entries.size(), (5000 + 1667) * kEntry);
}

}  // namespace
}  // namespace kithly::store
