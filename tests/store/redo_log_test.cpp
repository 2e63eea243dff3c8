#include "store/redo_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform/memory_file_system.h"
#include "store/committed_read.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// The redo log is overwritten in place: what earlier rounds, taken-back batches and torn
// writes leave after its last entry is never replayed, by the program or by a reader
// beside it, and a damaged entry with committed saves after it is reported, not dropped.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, Bytes>;
using Names = std::vector<std::string>;
using Outcome = CheckResult::Outcome;

constexpr const char* kLog = "d/PEOPLE.JNL";
constexpr std::size_t kFirst = RedoLog::kHeaderSize;

Files snapshot(const MemoryFileSystem& fs) {
  Files out;
  for (const std::string& name : fs.names()) out[name] = *fs.contents(name);
  return out;
}

void restore(MemoryFileSystem& fs, const Files& files) {
  for (const auto& [name, bytes] : files) fs.set_contents(name, bytes);
}

// Records 1 to 3 named Name0 to Name2, each with a memo.
void make_file(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  for (int i = 0; i < 3; ++i) {
    b.set("Name" + std::to_string(i), "F", 1, 1, "Cat", "Co");
    b.set_memo("memo " + std::to_string(i));
    file.add();
  }
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

// Each save gives a record a new last name, and changes nothing else.
using Saves = std::vector<std::pair<std::uint32_t, std::string>>;

void rename_records(KeyedFile& file, PeopleBuffers& b, const Saves& saves) {
  for (const auto& [n, name] : saves) {
    file.get(n);
    b.person.lname = name;
    file.put();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  }
}

// Opens the file, makes the saves and closes it again.
void saved_and_closed(MemoryFileSystem& fs, const Saves& saves) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  ASSERT_EQ(file.error_code(), 0);
  rename_records(file, b, saves);
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

// Makes the saves, then puts every file but the log back as it was before them: what a
// crash right after the last save's sync can leave. Returns the log.
Bytes crashed_after(MemoryFileSystem& fs, const Saves& saves) {
  const Files before = snapshot(fs);
  Bytes log;
  {
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    rename_records(file, b, saves);
    log = *fs.contents(kLog);
  }
  restore(fs, before);
  fs.set_contents(kLog, log);
  return log;
}

std::size_t entry_length(const Bytes& log, std::size_t at) {
  return base::get_u32(log.data() + at + 4);
}

void reseal_entry(Bytes& log, std::size_t at) {
  std::size_t length = entry_length(log, at);
  base::put_u32(log.data() + at + length - 4, base::crc32c(log.data() + at, length - 4));
}

// The last names of records 1 to 3 after an open (and a rebuild when it asks for one).
Names names_after_open(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
  EXPECT_EQ(file.error_code(), 0) << file.error_text() << ": " << file.error_detail();
  Names names;
  for (std::uint32_t n = 1; n <= 3; ++n) {
    file.get(n);
    names.push_back(file.error_code() == 0 ? std::string(b.person.lname.clip()) : "?");
  }
  file.close();
  EXPECT_EQ(file.error_code(), 0);
  return names;
}

// The same names as a reader beside the program sees them.
Names names_seen_beside(MemoryFileSystem& fs) {
  PeopleBuffers b;
  Names names(3, "?");
  CommittedFindings found;
  Status status = read_committed(
      fs, "d", testing::people_def(), 0, b.record(), b.memo_span(),
      [&](std::uint32_t n) {
        if (n >= 1 && n <= 3) names[n - 1] = std::string(b.person.lname.clip());
      },
      found);
  EXPECT_TRUE(status.ok()) << status.detail;
  return names;
}

// Record 2 went A, B, C in one round and D in the next; the round after that writes one
// save over the start of the log, so B and C of the first round lie right after it.
TEST(RedoLog, EntriesOfEarlierRoundsAfterTheLastAreNotReplayed) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> forge;  // on the log, whose second entry is B
  };
  const Case cases[] = {
      {"as they were left", [](Bytes&) {}},
      {"numbered after the last and given the present round",
       [](Bytes& log) {
         std::size_t b = kFirst + entry_length(log, kFirst);
         base::put_u64(log.data() + b + 8, base::get_u64(log.data() + kFirst + 8) + 1);
         base::put_u32(log.data() + b + 56, base::get_u32(log.data() + kFirst + 56));
         reseal_entry(log, b);
       }},
      {"numbered after the last and linked to it",
       [](Bytes& log) {
         std::size_t b = kFirst + entry_length(log, kFirst);
         base::put_u64(log.data() + b + 8, base::get_u64(log.data() + kFirst + 8) + 1);
         base::put_u32(log.data() + b + 60, base::get_u32(log.data() + b - 4));
         reseal_entry(log, b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_file(fs);
    saved_and_closed(fs, {{2, "A"}, {2, "B"}, {2, "C"}});
    saved_and_closed(fs, {{2, "D"}});
    Bytes log = crashed_after(fs, {{3, "New"}});
    ASSERT_EQ(entry_length(log, kFirst), entry_length(log, kFirst + entry_length(log, kFirst)))
        << "the stale entry must lie right after the new one";
    c.forge(log);
    fs.set_contents(kLog, log);
    EXPECT_EQ(names_seen_beside(fs), (Names{"Name0", "D", "New"}));
    EXPECT_EQ(names_after_open(fs), (Names{"Name0", "D", "New"}));
    EXPECT_EQ(check_file(testing::people_def(), fs, "d").outcome, Outcome::consistent);
  }
}

// A batch whose commit could not be synced is taken back; the save after it is written
// over its start, and its other entries and its commit, whole, lie after that save.
TEST(RedoLog, ATakenBackBatchAfterTheLastEntryIsNotReplayed) {
  MemoryFileSystem fs;
  make_file(fs);
  {
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    file.begin_batch();
    rename_records(file, b, {{2, "Batch2"}, {3, "Batch3"}});
    fs.inject(2, MemoryFileSystem::Fault::io_error);  // the commit's sync
    file.commit_batch();
    EXPECT_EQ(file.error_code(), error::kIoError);
    rename_records(file, b, {{1, "After"}});
    const Bytes log = *fs.contents(kLog);
    const std::string batch3 = "Batch3";
    EXPECT_NE(std::search(log.begin(), log.end(), batch3.begin(), batch3.end()), log.end())
        << "the batch's entries must still lie in the log";
    fs.inject(1, MemoryFileSystem::Fault::crash);
    EXPECT_EQ(names_seen_beside(fs), (Names{"After", "Name1", "Name2"}));
  }
  fs.power_cut(false);
  EXPECT_EQ(names_after_open(fs), (Names{"After", "Name1", "Name2"}));
}

// The open, a reader beside the program and the check all report the log damaged, naming
// `detail`, and nothing is written.
void expect_log_damaged(MemoryFileSystem& fs, const std::string& detail) {
  const Files before = snapshot(fs);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  EXPECT_EQ(file.error_text(), "PEOPLE.JNL IS DAMAGED");
  EXPECT_FALSE(file.is_open());
  PeopleBuffers seen;
  CommittedFindings found;
  EXPECT_EQ(read_committed(
                fs, "d", testing::people_def(), 0, seen.record(), seen.memo_span(),
                [](std::uint32_t) {}, found)
                .code,
            error::kLogDamaged);
  CheckResult check = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(check.summary, "PEOPLE.DAT: cannot open (PEOPLE.JNL IS DAMAGED)");
  ASSERT_FALSE(check.problems.empty());
  EXPECT_NE(check.problems.front().find(detail), std::string::npos) << check.problems.front();
  EXPECT_TRUE(snapshot(fs) == before) << "files were changed";
}

// Two saves: a log cut short, or with its last entry torn, keeps the whole ones before; a
// damaged entry with a committed one after it is reported and nothing is written.
TEST(RedoLog, ACutOrTornTailIsDroppedADamagedMiddleIsReported) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    Names names;  // empty: the open fails, naming the log
  };
  auto second = [](const Bytes& log) { return kFirst + entry_length(log, kFirst); };
  const Case cases[] = {
      {"whole", [](Bytes&) {}, {"First", "Second", "Name2"}},
      {"made but never written",
       [](Bytes& log) { std::fill(log.begin() + kFirst, log.end(), 0); },
       {"Name0", "Name1", "Name2"}},
      {"cut to its header", [](Bytes& log) { log.resize(kFirst); }, {"Name0", "Name1", "Name2"}},
      {"cut inside the first entry",
       [](Bytes& log) { log.resize(kFirst + 40); },
       {"Name0", "Name1", "Name2"}},
      {"cut inside the second entry",
       [&](Bytes& log) { log.resize(second(log) + entry_length(log, second(log)) / 2); },
       {"First", "Name1", "Name2"}},
      {"the second entry torn",
       [&](Bytes& log) { log[second(log) + entry_length(log, second(log)) - 20] ^= 0x10; },
       {"First", "Name1", "Name2"}},
      {"the first entry damaged", [](Bytes& log) { log[kFirst + 100] ^= 0x10; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_file(fs);
    Bytes log = crashed_after(fs, {{1, "First"}, {2, "Second"}});
    c.change(log);
    fs.set_contents(kLog, log);
    if (!c.names.empty()) {
      EXPECT_EQ(names_seen_beside(fs), c.names);
      EXPECT_EQ(names_after_open(fs), c.names);
      continue;
    }
    expect_log_damaged(fs, "committed saves follow it");
  }
}

// Entries whose checksums hold may still name slots no save could have made: past the
// entry's own header values, or header values past the file and the entries before it.
// Replaying one could grow the file without bound; it is damage instead.
TEST(RedoLog, ACommittedEntryNamingSlotsPastWhatTheFilesCanHoldIsDamage) {
  constexpr std::size_t kHighestAt = 32;
  constexpr std::size_t kMemoHighestAt = 44;
  constexpr std::size_t kFirstSlotAt = 68;  // a memo's: a save writes its memo first
  auto set = [](std::size_t at, std::uint32_t value) {
    return [=](Bytes& log) {
      base::put_u32(log.data() + kFirst + at, value);
      reseal_entry(log, kFirst);
    };
  };
  struct Case {
    const char* name;
    std::function<void(Bytes&)> forge;  // on the first of two saves
    const char* detail;                 // empty: replayed
  };
  const Case cases[] = {
      {"as written", [](Bytes&) {}, ""},
      {"its image and header at memo 3,000,000",
       [&](Bytes& log) {
         set(kMemoHighestAt, 3'000'000)(log);
         set(kFirstSlotAt, 3'000'000)(log);
       },
       "redo log entry 1 names memo 3000000 where at most 4 can be"},
      {"its header alone at record 3,000,000", set(kHighestAt, 3'000'000),
       "redo log entry 1 names record 3000000 where at most 4 can be"},
      {"its image past its own header", set(kFirstSlotAt, 9),
       "redo log entry 1 names memo 9 where at most 3 can be"},
      {"its memo header alone at 3,000,000", set(kMemoHighestAt, 3'000'000),
       "redo log entry 1 names memo 3000000 where at most 4 can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_file(fs);
    Bytes log = crashed_after(fs, {{1, "First"}, {2, "Second"}});
    c.forge(log);
    fs.set_contents(kLog, log);
    if (*c.detail == '\0') {
      EXPECT_EQ(names_after_open(fs), (Names{"First", "Second", "Name2"}));
      continue;
    }
    expect_log_damaged(fs, c.detail);
  }
}

// Records added one save at a time, the data file left without them: each entry may reach
// one slot further than the one before it, so all are replayed.
TEST(RedoLog, AddsTheFileLostAreReplayedFromTheLog) {
  MemoryFileSystem fs;
  make_file(fs);
  const Files before = snapshot(fs);
  Bytes log;
  {
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    for (const char* name : {"Added4", "Added5"}) {
      b.set(name, "F", 1, 1, "Cat", "Co");
      b.set_memo(name);
      file.add();
      ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    }
    log = *fs.contents(kLog);
  }
  restore(fs, before);
  fs.set_contents(kLog, log);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  file.get(5);
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(b.person.lname.clip(), "Added5");
  EXPECT_EQ(b.memo_text(), "Added5");
}

// A log written before logs were made at their full size: its entries follow each other
// with no round or link (56 bytes before the images). They are replayed, and the log is
// made anew.
TEST(RedoLog, ALogOfTheAppendedFormIsReplayedThenMadeAnew) {
  MemoryFileSystem fs;
  make_file(fs);
  const Bytes log = crashed_after(fs, {{1, "First"}, {2, "Second"}});
  Bytes old(log.begin(), log.begin() + kFirst);
  base::put_u32(old.data() + 8, 1);
  base::put_u32(old.data() + 60, base::crc32c(old.data(), 60));
  for (std::size_t i = 0, at = kFirst; i < 2; ++i) {
    std::size_t length = entry_length(log, at);
    std::size_t start = old.size();
    old.insert(old.end(), log.begin() + at, log.begin() + at + 56);
    old.insert(old.end(), log.begin() + at + 64, log.begin() + at + length);
    base::put_u32(old.data() + start + 4, static_cast<std::uint32_t>(length - 8));
    reseal_entry(old, start);
    at += length;
  }
  fs.set_contents(kLog, old);
  EXPECT_EQ(names_seen_beside(fs), (Names{"First", "Second", "Name2"}));
  CheckResult check = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
  EXPECT_EQ(check.notes, Names{"PEOPLE.JNL holds saves not yet in PEOPLE.DAT: the next start of "
                               "KITHLY applies them and rebuilds the keys"});
  EXPECT_EQ(names_after_open(fs), (Names{"First", "Second", "Name2"}));
  const Bytes made = *fs.contents(kLog);
  EXPECT_EQ(made.size(), RedoLog::kFirstSize);
  EXPECT_EQ(base::get_u32(made.data() + 8), 2u);
  saved_and_closed(fs, {{3, "Third"}});
  EXPECT_EQ(names_after_open(fs), (Names{"First", "Second", "Third"}));
}

}  // namespace
}  // namespace kithly::store
