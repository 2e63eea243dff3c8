#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// A power cut after which, of the pages written since each file's last sync, any may be on
// the disk and the others not, as a disk that writes back in its own order leaves them: every
// save that returned is there, the one under way whole or not at all, and the book opens.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;

struct Kept {
  std::string name;
  std::function<bool(std::size_t order, std::size_t count)> keep;
};

// The last page written alone, every other page, and every page but one.
std::vector<Kept> ways_to_keep() {
  std::vector<Kept> ways = {
      {"the last page alone",
       [](std::size_t order, std::size_t count) { return order + 1 == count; }},
      {"every other page", [](std::size_t order, std::size_t) { return order % 2 == 0; }},
  };
  for (std::size_t lost = 0; lost < 8; ++lost)
    ways.push_back({"all but page " + std::to_string(lost),
                    [lost](std::size_t order, std::size_t) { return order != lost; }});
  return ways;
}

// Opens the file again after the power cut, rebuilding the keys when it asks.
void reopen(KeyedFile& file) {
  file.open();
  if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_text() << ": " << file.error_detail();
}

// Saves that each end in a checkpoint, of records whose slots lie on pages of their own,
// apart from the data header's: the slots are on the disk before the header retires the
// log that holds them.
TEST(PowerCutOrder, ACheckpointRetiresTheLogOnlyOverSlotsOnTheDisk) {
  const std::uint32_t edited[] = {100, 250};
  for (const Kept& kept : ways_to_keep()) {
    for (int point = 1;; ++point) {
      SCOPED_TRACE("power cut at call " + std::to_string(point) + ", keeping " + kept.name);
      MemoryFileSystem fs;
      {
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.create();
        file.begin_batch();
        for (int i = 1; i <= 300; ++i) {
          b.set(base::numbered("Person", i), "F");
          file.add();
        }
        file.commit_batch();
        file.close();
        ASSERT_EQ(file.error_code(), 0) << file.error_detail();
      }
      std::vector<bool> saved_edits;
      bool hit = false;
      {
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.set_checkpoint_log_bytes(1);
        file.open();
        ASSERT_EQ(file.error_code(), 0);
        int start = fs.mutations();
        fs.inject(point, MemoryFileSystem::Fault::crash);
        for (std::uint32_t n : edited) {
          file.get(n);
          b.person.lname = base::numbered("Changed", n);
          file.put();
          saved_edits.push_back(saved(file));
        }
        hit = fs.mutations() - start >= point;
      }
      if (!hit) break;
      fs.power_cut_keeping_pages([&](const std::string&, std::size_t order, std::size_t count) {
        return kept.keep(order, count);
      });
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      reopen(file);
      for (std::size_t i = 0; i < std::size(edited); ++i) {
        file.get(edited[i]);
        if (saved_edits[i]) {
          EXPECT_EQ(b.person.lname.clip(), base::numbered("Changed", edited[i]));
        }
      }
      file.close();
      CheckResult check = check_file(testing::people_def(), fs, "d");
      EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
    }
  }
}

// A file whose saves log entries longer than a page: one of them lost whole from the middle
// of a batch, with the commit after it on the disk, would make the log damaged.
constexpr std::uint32_t kLongMemo = 9000;
constexpr std::uint32_t kName = 20;

const FileDef& long_memo_def() {
  static const FileDef def{"LONG.DAT",
                           kName,
                           {{"NAME", base::FieldType::text, 0, kName}},
                           {{"BY_NAME", {0}}},
                           kLongMemo};
  return def;
}

struct LongMemoBuffers {
  std::vector<std::uint8_t> record = std::vector<std::uint8_t>(kName, ' ');
  std::vector<char> memo = std::vector<char>(kLongMemo, ' ');

  void set(int n, char memo_letter) {
    std::string name = base::numbered("Name", n);
    std::fill(record.begin(), record.end(), ' ');
    std::copy(name.begin(), name.end(), record.begin());
    std::fill(memo.begin(), memo.end(), memo_letter);
  }
};

// The memo letter of each record, 1 to 3.
std::string memo_letters(KeyedFile& file, LongMemoBuffers& b) {
  std::string letters;
  for (std::uint32_t n = 1; n <= 3; ++n) {
    file.get(n);
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    letters += b.memo.front();
  }
  return letters;
}

// The entries of a batch are on the disk before its commit entry follows them, so that a
// power cut in the commit's sync can lose only the commit.
TEST(PowerCutOrder, ABatchCutShortLeavesItsLogWhole) {
  for (const Kept& kept : ways_to_keep()) {
    for (int point = 1;; ++point) {
      SCOPED_TRACE("power cut at call " + std::to_string(point) + ", keeping " + kept.name);
      MemoryFileSystem fs;
      LongMemoBuffers b;
      {
        KeyedFile file(long_memo_def(), b.record, b.memo, fs, "d");
        file.create();
        for (int n = 1; n <= 3; ++n) {
          b.set(n, 'a');
          file.add();
        }
        file.close();
        ASSERT_EQ(file.error_code(), 0) << file.error_detail();
      }
      bool committed = false;
      bool hit = false;
      {
        KeyedFile file(long_memo_def(), b.record, b.memo, fs, "d");
        file.open();
        ASSERT_EQ(file.error_code(), 0);
        int start = fs.mutations();
        fs.inject(point, MemoryFileSystem::Fault::crash);
        file.begin_batch();
        for (std::uint32_t n = 1; n <= 3 && file.error_code() == 0; ++n) {
          file.get(n);
          std::fill(b.memo.begin(), b.memo.end(), 'b');
          file.put();
        }
        if (file.error_code() == 0) {
          file.commit_batch();
          committed = saved(file);
        }
        hit = fs.mutations() - start >= point;
      }
      if (!hit) break;
      fs.power_cut_keeping_pages([&](const std::string&, std::size_t order, std::size_t count) {
        return kept.keep(order, count);
      });
      KeyedFile file(long_memo_def(), b.record, b.memo, fs, "d");
      reopen(file);
      const std::string letters = memo_letters(file, b);
      if (committed) {
        EXPECT_EQ(letters, "bbb");
      } else {
        EXPECT_TRUE(letters == "aaa" || letters == "bbb") << letters;
      }
    }
  }
}

}  // namespace
}  // namespace kithly::store
