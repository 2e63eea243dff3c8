#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "base/numbered.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"
#include "store/redo_log.h"

// The open that replays a crashed file's log can itself be cut short at any write or sync;
// the open after that still finds every save that was told as done.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;
using Contents = std::map<std::uint32_t, std::string>;

constexpr const char* kLog = "d/PEOPLE.JNL";

Contents contents_of(KeyedFile& file, PeopleBuffers& b) {
  Contents out;
  for (std::uint32_t n = 1; n <= file.highest_record_number(); ++n) {
    file.get(n);
    if (file.error_code() == error::kRecordNotFound) continue;
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    out[n] = b.person.lname.clip() + "/" + b.person.fname.clip() + "/" + b.memo_text();
  }
  return out;
}

void add(KeyedFile& file, PeopleBuffers& b, const std::string& lname, const std::string& memo) {
  b.set(lname, "F", 1, 2, "Cat", "Co");
  b.set_memo(memo);
  file.add();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
}

// The entries of the log's present round in the form of log that grew at each save: no
// round or link, the images 56 bytes into each entry.
Bytes appended_form(const Bytes& log) {
  const std::uint32_t round = base::get_u32(log.data() + RedoLog::kHeaderSize + 56);
  Bytes old(log.begin(), log.begin() + RedoLog::kHeaderSize);
  base::put_u32(old.data() + 8, 1);
  base::put_u32(old.data() + 60, base::crc32c(old.data(), 60));
  for (std::size_t at = RedoLog::kHeaderSize; at + 8 <= log.size();) {
    const std::uint32_t length = base::get_u32(log.data() + at + 4);
    if (base::get_u32(log.data() + at) != 0x52544E45 || length < 68 ||
        base::get_u32(log.data() + at + 56) != round)
      break;
    const std::size_t start = old.size();
    old.insert(old.end(), log.begin() + at, log.begin() + at + 56);
    old.insert(old.end(), log.begin() + at + 64, log.begin() + at + length);
    base::put_u32(old.data() + start + 4, length - 8);
    base::put_u32(old.data() + old.size() - 4, base::crc32c(old.data() + start, length - 12));
    at += length;
  }
  return old;
}

// A file with three records, then saves of every kind told as done (adds, a change, a
// delete, a batch) and a power cut before any of them reached the data file: the log holds
// them all. Returns the records as the saves left them.
Contents crashed_with_saves_in_the_log(MemoryFileSystem& fs, bool appended) {
  PeopleBuffers b;
  {
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.create();
    for (int i = 0; i < 3; ++i) add(file, b, base::numbered("Start", i), "first memo");
    file.close();
  }
  Contents told;
  {
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    add(file, b, "Added", "memo of the added");
    file.get(1);
    b.person.lname = "Changed";
    b.set_memo("");
    file.put();
    file.get(2);
    file.remove();
    file.begin_batch();
    for (int i = 0; i < 3; ++i) add(file, b, base::numbered("Batch", i), i == 1 ? "" : "m");
    file.get(3);
    b.set_memo("a new memo");
    file.put();
    file.commit_batch();
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    told = contents_of(file, b);
    fs.power_cut(false);
  }
  if (appended) fs.set_contents(kLog, appended_form(*fs.contents(kLog)));
  return told;
}

TEST(RecoveryCrash, ACrashAtAnyPointOfAReplayLosesNoSaveToldAsDone) {
  struct Case {
    const char* name;
    bool appended;
    bool keep_unsynced;
  };
  const Case cases[] = {
      {"power cut", false, false},
      {"program killed", false, true},
      {"power cut, a log of the appended form", true, false},
      {"program killed, a log of the appended form", true, true},
  };
  for (const Case& c : cases) {
    int points = 0;
    for (int point = 1;; ++point) {
      SCOPED_TRACE(std::string(c.name) + ", the replay stopped at call " + std::to_string(point));
      MemoryFileSystem fs;
      const Contents told = crashed_with_saves_in_the_log(fs, c.appended);
      ASSERT_EQ(told.size(), 6u);
      PeopleBuffers b;
      bool hit = false;
      {
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        const int start = fs.mutations();
        fs.inject(point, MemoryFileSystem::Fault::crash);
        file.open();
        const int opened = file.error_code();
        if (opened == error::kRebuildKeys) file.rebuild_keys();
        hit = fs.mutations() - start >= point;
        if (!hit) {
          EXPECT_EQ(opened, error::kRebuildKeys) << "nothing was replayed";
          ASSERT_EQ(file.error_code(), 0) << file.error_detail();
          EXPECT_EQ(contents_of(file, b), told);
        }
        fs.power_cut(c.keep_unsynced);
      }
      if (!hit) break;
      ++points;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
      ASSERT_EQ(file.error_code(), 0) << file.error_text() << ": " << file.error_detail();
      EXPECT_EQ(contents_of(file, b), told);
      file.close();
      ASSERT_EQ(file.error_code(), 0) << file.error_detail();
      const CheckResult check = check_file(testing::people_def(), fs, "d");
      EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
    }
    EXPECT_GT(points, 20) << c.name;
  }
}

}  // namespace
}  // namespace kithly::store
