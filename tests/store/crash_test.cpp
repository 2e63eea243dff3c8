#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform_doubles/memory_file_system.h"
#include "store/committed_read.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// Every save that returned survives a crash at any write or sync, an interrupted one is
// found whole or not at all, and the keys after the rebuild match the records.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;

// The live records: number -> last name, first name and memo.
using Contents = std::map<std::uint32_t, std::string>;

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

bool add(KeyedFile& file, PeopleBuffers& b, std::string_view lname, std::string_view memo) {
  b.set(lname, "F", 1, 2, "Cat", "Co");
  b.set_memo(memo);
  file.add();
  return file.error_code() == 0;
}

// A file with records 1 to 3 live (1 and 3 with memos) and record 4 deleted.
void make_start(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  add(file, b, "Alpha", "memo of alpha");
  add(file, b, "Bravo", "");
  add(file, b, "Charlie", "memo of charlie");
  add(file, b, "Delta", "memo of delta");
  file.remove();
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

// A step returns whether it succeeded.
using Step = std::function<bool(KeyedFile&, PeopleBuffers&)>;

struct Scenario {
  std::string name;
  std::vector<Step> steps;
};

std::vector<Scenario> scenarios() {
  auto edit = [](std::uint32_t n, std::string_view lname, std::string_view memo) {
    return [=](KeyedFile& f, PeopleBuffers& b) {
      f.get(n);
      if (f.error_code() != 0) return false;
      b.person.lname = lname;
      b.set_memo(memo);
      f.put();
      return f.error_code() == 0;
    };
  };
  return {
      {"add into the free slot, then at the end",
       {[](KeyedFile& f, PeopleBuffers& b) { return add(f, b, "Echo", "memo of echo"); },
        [](KeyedFile& f, PeopleBuffers& b) { return add(f, b, "Foxtrot", ""); }}},
      {"put: new key and memo gone, then memo added",
       {edit(1, "Zulu", ""), edit(2, "Bravo", "a new memo")}},
      {"remove", {[](KeyedFile& f, PeopleBuffers&) {
         f.get(3);
         if (f.error_code() == 0) f.remove();
         return f.error_code() == 0;
       }}},
      {"batch", {[](KeyedFile& f, PeopleBuffers& b) {
         f.begin_batch();
         if (f.error_code() != 0) return false;
         bool ok = true;
         for (int i = 0; i < 4 && ok; ++i)
           ok = add(f, b, base::numbered("Batch", i), i % 2 ? "m" : "");
         if (ok) {
           f.get(2);
           b.person.fname = "Changed";
           f.put();
           ok = f.error_code() == 0;
         }
         if (!ok) {
           f.rollback_batch();
           return false;
         }
         f.commit_batch();
         return f.error_code() == 0;
       }}},
  };
}

// The contents after the first `n` steps, run without faults.
Contents after_steps(const Scenario& s, std::size_t n) {
  MemoryFileSystem fs;
  make_start(fs);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(s.steps[i](file, b)) << file.error_detail();
  return contents_of(file, b);
}

struct FaultCase {
  MemoryFileSystem::Fault fault;
  bool keep_unsynced;
  const char* name;
};

// The log's size past which a checkpoint comes when not set, more than these tests write.
constexpr std::uint64_t kCheckpointAtClose = std::uint64_t{4} << 20;

bool cuts_power(MemoryFileSystem::Fault fault) {
  return fault != MemoryFileSystem::Fault::io_error && fault != MemoryFileSystem::Fault::no_space;
}

const FaultCase kStops[] = {
    {MemoryFileSystem::Fault::crash, false, "power cut"},
    {MemoryFileSystem::Fault::crash, true, "program killed"},
    {MemoryFileSystem::Fault::io_error, false, "write error"},
    {MemoryFileSystem::Fault::no_space, false, "disk full"},
};
const FaultCase kFailedSyncs[] = {
    {MemoryFileSystem::Fault::sync_lost, false, "sync failed, its pages lost, then a power cut"},
    {MemoryFileSystem::Fault::sync_written, false, "sync failed after writing, then a power cut"},
};

// Each of `faults` at every call of every scenario; checkpoints come once the log holds
// `checkpoint_bytes`.
void every_point_of_every_save(std::span<const FaultCase> faults, std::uint64_t checkpoint_bytes) {
  int points = 0;
  for (const Scenario& scenario : scenarios()) {
    std::vector<Contents> expected;
    for (std::size_t n = 0; n <= scenario.steps.size(); ++n)
      expected.push_back(after_steps(scenario, n));
    for (const FaultCase& fault : faults) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE(scenario.name + ", " + fault.name + " at call " + std::to_string(point) +
                     ", checkpoints past " + std::to_string(checkpoint_bytes) + " bytes");
        MemoryFileSystem fs;
        make_start(fs);
        std::size_t done = 0;
        bool hit = false;
        {
          PeopleBuffers b;
          KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
          file.set_checkpoint_log_bytes(checkpoint_bytes);
          file.open();
          ASSERT_EQ(file.error_code(), 0);
          int start = fs.mutations();
          fs.inject(point, fault.fault);
          for (const Step& step : scenario.steps) {
            if (!step(file, b)) break;
            ++done;
          }
          ++points;
          file.close();
          hit = fs.mutations() - start >= point;
        }
        if (!hit) break;
        if (cuts_power(fault.fault)) fs.power_cut(fault.keep_unsynced);
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.open();
        if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
        ASSERT_EQ(file.error_code(), 0) << file.error_text() << ": " << file.error_detail();
        Contents now = contents_of(file, b);
        bool whole =
            now == expected[done] || (done < scenario.steps.size() && now == expected[done + 1]);
        EXPECT_TRUE(whole) << done << " steps returned without error";
        file.close();
        CheckResult check = check_file(testing::people_def(), fs, "d");
        EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
      }
    }
  }
  EXPECT_GT(points, 100);
}

TEST(Crash, EveryWriteAndSyncPointOfEverySave) {
  every_point_of_every_save(kStops, kCheckpointAtClose);
}

TEST(Crash, EveryWriteAndSyncPointOfEverySaveEachEndingInACheckpoint) {
  every_point_of_every_save(kStops, 1);
}

TEST(Crash, AFailedSyncAtEveryPointOfEverySave) {
  every_point_of_every_save(kFailedSyncs, kCheckpointAtClose);
}

TEST(Crash, AFailedSyncAtEveryPointOfEverySaveEachEndingInACheckpoint) {
  every_point_of_every_save(kFailedSyncs, 1);
}

// A book of `count` people, Person1 to PersonN, its slots over many pages.
void make_book(MemoryFileSystem& fs, int count) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  file.begin_batch();
  for (int i = 1; i <= count; ++i) add(file, b, base::numbered("Person", i), "");
  file.commit_batch();
  file.close();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
}

// A sync that fails at any call of saves, with checkpoints at the close or after each save, its
// pages lost as Linux loses them or written all the same: after a power cut every save that
// returned is there, whatever the syncs after it answered, no save that failed is, and the
// book checks sound.
TEST(Crash, AFailedSyncLosesNoSaveThatReturned) {
  // Records on pages of their own, apart from the header's; one in a batch that adds a
  // record as well, so that the commit syncs the slots it appended.
  const std::uint32_t edited[] = {100, 250, 160, 30};
  const std::uint32_t in_batch = 160;
  for (const std::uint64_t checkpoint_bytes : {kCheckpointAtClose, std::uint64_t{1}})
    for (const MemoryFileSystem::Fault fault :
         {MemoryFileSystem::Fault::sync_lost, MemoryFileSystem::Fault::sync_written}) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " +
                     std::to_string(point) + ", checkpoints past " +
                     std::to_string(checkpoint_bytes) + " bytes");
        MemoryFileSystem fs;
        make_book(fs, 300);
        std::vector<bool> saved_edits;
        bool hit = false;
        {
          PeopleBuffers b;
          KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
          file.set_checkpoint_log_bytes(checkpoint_bytes);
          file.open();
          ASSERT_EQ(file.error_code(), 0);
          int start = fs.mutations();
          fs.inject(point, fault);
          for (std::uint32_t n : edited) {
            if (n == in_batch) file.begin_batch();
            file.get(n);
            b.person.lname = base::numbered("Changed", static_cast<int>(n));
            file.put();
            if (n == in_batch) {
              add(file, b, "Added", "");
              file.commit_batch();
            }
            saved_edits.push_back(saved(file));
          }
          file.close();
          hit = fs.mutations() - start >= point;
        }
        if (!hit) break;
        fs.power_cut(false);
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.open();
        if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
        ASSERT_EQ(file.error_code(), 0) << file.error_detail();
        for (std::size_t i = 0; i < std::size(edited); ++i) {
          file.get(edited[i]);
          const int n = static_cast<int>(edited[i]);
          EXPECT_EQ(b.person.lname.clip(), base::numbered(saved_edits[i] ? "Changed" : "Person", n))
              << "record " << n;
        }
        file.close();
        CheckResult check = check_file(testing::people_def(), fs, "d");
        EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
      }
    }
}

// `first` at any call of saves that each end in a checkpoint, then a power cut at any call
// after it: no save that returned is lost.
void a_fault_then_a_crash(MemoryFileSystem::Fault first) {
  const std::uint32_t edited[] = {1, 2};
  int both_met = 0;
  for (int point = 1;; ++point) {
    bool first_met = false;
    for (int after = 1;; ++after) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(first)) + " at call " +
                   std::to_string(point) + ", a power cut " + std::to_string(after) +
                   " calls later");
      MemoryFileSystem fs;
      make_start(fs);
      std::vector<bool> saved_edits;
      int crash_at = 0;
      {
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.set_checkpoint_log_bytes(1);
        file.open();
        ASSERT_EQ(file.error_code(), 0);
        fs.inject(point, first, [&] {
          crash_at = fs.mutations() + after;
          fs.inject(after, MemoryFileSystem::Fault::crash);
        });
        for (std::uint32_t n : edited) {
          file.get(n);
          b.person.lname = base::numbered("Changed", n);
          file.put();
          saved_edits.push_back(saved(file));
        }
        file.close();
      }
      first_met = crash_at > 0;
      if (!first_met || fs.mutations() < crash_at) break;
      ++both_met;
      fs.power_cut(false);
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
      ASSERT_EQ(file.error_code(), 0) << file.error_detail();
      for (std::size_t i = 0; i < std::size(edited); ++i) {
        file.get(edited[i]);
        if (saved_edits[i]) {
          EXPECT_EQ(b.person.lname.clip(), base::numbered("Changed", edited[i]))
              << "record " << edited[i];
        }
      }
    }
    if (!first_met) break;
  }
  EXPECT_GT(both_met, 50);
}

TEST(Crash, AFailedWriteThenACrashLosesNoSave) {
  a_fault_then_a_crash(MemoryFileSystem::Fault::io_error);
}

// A checkpoint whose header sync fails may have retired the log all the same, so no save
// is logged under the old count after it.
TEST(Crash, AFailedCheckpointThenACrashLosesNoSave) {
  a_fault_then_a_crash(MemoryFileSystem::Fault::sync_written);
}

// What a reader beside the program sees, in the same form as contents_of: the same whether
// it keeps the slots of its first pass or reads each record again as it hands it on.
Contents committed_contents(MemoryFileSystem& fs) {
  Contents kept;
  for (const std::uint64_t kept_bytes : {kKeptSlotBytes, std::uint64_t{0}}) {
    PeopleBuffers b;
    Contents out;
    CommittedFindings found;
    Status status = read_committed(
        fs, "d", testing::people_def(), testing::kByLname, b.record(), b.memo_span(),
        [&](std::uint32_t n) {
          out[n] = b.person.lname.clip() + "/" + b.person.fname.clip() + "/" + b.memo_text();
        },
        found, kept_bytes);
    EXPECT_TRUE(status.ok()) << status.detail;
    EXPECT_EQ(found.damaged, std::vector<std::uint32_t>{});
    EXPECT_EQ(found.records, out.size());
    if (kept_bytes == kKeptSlotBytes) kept = out;
    EXPECT_EQ(out, kept);
  }
  return kept;
}

// The program stopped at each write and sync of each save, a write landing half: a reader
// beside it sees every save that returned and the one under way whole or not at all, and
// after a checkpoint the same.
TEST(Crash, AReaderBesideTheProgramSeesWholeSavesOnly) {
  for (const Scenario& scenario : scenarios()) {
    std::vector<Contents> expected;
    for (std::size_t n = 0; n <= scenario.steps.size(); ++n)
      expected.push_back(after_steps(scenario, n));
    for (int point = 1;; ++point) {
      SCOPED_TRACE(scenario.name + ", stopped at call " + std::to_string(point));
      MemoryFileSystem fs;
      make_start(fs);
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      ASSERT_EQ(file.error_code(), 0);
      int start = fs.mutations();
      fs.inject(point, MemoryFileSystem::Fault::crash);
      std::size_t done = 0;
      for (const Step& step : scenario.steps) {
        if (!step(file, b)) break;
        ++done;
      }
      Contents seen = committed_contents(fs);
      if (fs.mutations() - start < point) {
        fs.clear_fault();
        EXPECT_EQ(seen, expected.back());
        file.close();
        EXPECT_EQ(file.error_code(), 0);
        EXPECT_EQ(committed_contents(fs), expected.back());
        break;
      }
      bool whole =
          seen == expected[done] || (done < scenario.steps.size() && seen == expected[done + 1]);
      EXPECT_TRUE(whole) << done << " steps returned";
    }
  }
}

// A save is told as done exactly when it will be there after a restart: a write that fails
// once the log holds the save (once, or at every later call until the machine stops) still
// leaves it saved, and the file reads it back at once.
TEST(Crash, ASaveIsReportedAsWhatARestartFinds) {
  const MemoryFileSystem::Fault faults[] = {MemoryFileSystem::Fault::io_error,
                                            MemoryFileSystem::Fault::crash};
  // A save alone, and one in a batch; each tells whether it was saved.
  const std::function<bool(KeyedFile&)> saves[] = {
      [](KeyedFile& file) {
        file.put();
        return saved(file);
      },
      [](KeyedFile& file) {
        file.begin_batch();
        if (file.error_code() != 0) return false;
        file.put();
        if (file.error_code() != 0) return false;
        file.commit_batch();
        return saved(file);
      },
  };
  int saved_for_next_start = 0;
  for (std::size_t kind = 0; kind < std::size(saves); ++kind)
    for (MemoryFileSystem::Fault fault : faults) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE("save " + std::to_string(kind) + ", fault " +
                     std::to_string(static_cast<int>(fault)) + " at call " + std::to_string(point));
        MemoryFileSystem fs;
        make_start(fs);
        bool saved = false;
        bool hit = false;
        {
          PeopleBuffers b;
          KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
          file.open();
          file.get(2);
          ASSERT_EQ(file.error_code(), 0);
          int start = fs.mutations();
          fs.inject(point, fault);
          b.set("Changed", "F", 1, 2, "Cat", "Co");
          saved = saves[kind](file);
          saved_for_next_start += file.error_code() == error::kSavedForNextStart;
          hit = fs.mutations() - start >= point;
          b.set("Other", "F", 1, 2, "Cat", "Co");
          file.get(2);
          EXPECT_EQ(file.error_code(), 0) << file.error_detail();
          EXPECT_EQ(b.person.lname.clip(), saved ? "Changed" : "Bravo");
          file.close();
        }
        if (!hit) break;
        if (fault == MemoryFileSystem::Fault::crash) fs.power_cut(false);
        PeopleBuffers b;
        KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
        file.open();
        if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
        ASSERT_EQ(file.error_code(), 0) << file.error_detail();
        file.get(2);
        EXPECT_EQ(b.person.lname.clip(), saved ? "Changed" : "Bravo");
      }
    }
  EXPECT_GT(saved_for_next_start, 1);
}

// Cut short before its commit, a batch leaves the file as it was: a small one, and one of
// so many adds that key pages went out to the key files before the end.
TEST(Crash, BatchCutShortLeavesNothing) {
  for (int adds : {200, 70000}) {
    SCOPED_TRACE(std::to_string(adds) + " adds");
    MemoryFileSystem fs;
    make_start(fs);
    Contents before = after_steps({"none", {}}, 0);
    const std::size_t key_bytes = fs.contents("d/PEOPLE.K03")->size();
    {
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      file.begin_batch();
      for (int i = 0; i < adds; ++i) add(file, b, base::numbered("Batch", i), "memo");
      if (adds > 200) {
        EXPECT_GT(fs.contents("d/PEOPLE.K03")->size(), key_bytes);
      }
      fs.inject(1, MemoryFileSystem::Fault::crash);
      file.commit_batch();
    }
    fs.power_cut(true);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    EXPECT_EQ(file.error_code(), error::kRebuildKeys) << file.error_detail();
    file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    EXPECT_EQ(contents_of(file, b), before);
    file.set_start(testing::kByCategory);
    std::size_t in_key = 0;
    for (; !file.eof(); ++in_key) file.next();
    EXPECT_EQ(in_key, before.size());
  }
}

// A batch's new key entries go into the keys at its commit. A write that fails then leaves
// the records saved and the keys behind them: the commit says so, never that all is well.
TEST(Crash, ACommitWhoseKeysFailSaysTheKeysAreBehind) {
  // More new entries than a key keeps pages for outside a batch, so that the commit
  // writes key pages.
  constexpr int kAdds = 3000;
  int keys_behind = 0;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("write error at call " + std::to_string(point));
    MemoryFileSystem fs;
    make_start(fs);
    PeopleBuffers b;
    bool hit = false;
    int code = 0;
    {
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      file.begin_batch();
      for (int i = 0; i < kAdds; ++i) ASSERT_TRUE(add(file, b, base::numbered("Batch", i), ""));
      int start = fs.mutations();
      fs.inject(point, MemoryFileSystem::Fault::io_error);
      file.commit_batch();
      code = file.error_code();
      hit = fs.mutations() - start >= point;
      fs.clear_fault();
      file.close();
    }
    if (!hit) break;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    if (code == 0) {
      // Told as done: nothing is left to rebuild.
      EXPECT_EQ(file.error_code(), 0) << file.error_detail();
      continue;
    }
    if (code != error::kRebuildKeys) continue;
    ++keys_behind;
    EXPECT_EQ(file.error_code(), error::kRebuildKeys);
    file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    b.set(base::numbered("Batch", kAdds - 1), "F");
    file.get_by_key(testing::kByLname);
    EXPECT_EQ(file.error_code(), 0);
    EXPECT_EQ(b.person.lname.clip(), base::numbered("Batch", kAdds - 1));
  }
  EXPECT_GT(keys_behind, 0);
}

TEST(Crash, ReplayedSavesAskForRebuild) {
  MemoryFileSystem fs;
  make_start(fs);
  {
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    add(file, b, "Echo", "");
    fs.inject(1, MemoryFileSystem::Fault::crash);
  }
  fs.power_cut(false);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0);
  b.set("ECHO", "F");
  file.get_by_key(testing::kByLname);
  EXPECT_EQ(file.error_code(), 0);
  EXPECT_EQ(file.pointer(), 4u);
}

TEST(Crash, ARebuildRemovesTheWorkFileACrashLeft) {
  MemoryFileSystem fs;
  make_start(fs);
  fs.set_contents("d/PEOPLE.SRT", std::vector<std::uint8_t>(4096, 1));
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_FALSE(fs.exists("d/PEOPLE.SRT"));
}

// A rebuild of keys in use, cut short anywhere: a key file it left under another name is
// found by the next open, which asks for the rebuild that removes it.
TEST(Crash, ARebuildCutShortIsAskedForAgainAndRemovesWhatItLeft) {
  bool left_some = false;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("crash at mutation " + std::to_string(point));
    MemoryFileSystem fs;
    make_start(fs);
    bool hit = false;
    {
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      ASSERT_EQ(file.error_code(), 0);
      fs.inject(point, MemoryFileSystem::Fault::crash);
      file.rebuild_keys();
      hit = file.error_code() != 0;
    }
    fs.power_cut(true);
    if (!hit) break;
    bool left = false;
    for (int k = 1; k <= 4; ++k)
      left = left || fs.exists("d/PEOPLE.K0" + std::to_string(k) + ".TMP");
    left_some = left_some || left;
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    if (left) {
      EXPECT_EQ(file.error_code(), error::kRebuildKeys);
    }
    if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    for (int k = 1; k <= 4; ++k)
      EXPECT_FALSE(fs.exists("d/PEOPLE.K0" + std::to_string(k) + ".TMP")) << k;
    b.set("BRAVO", "F");
    file.get_by_key(testing::kByLname);
    EXPECT_EQ(file.error_code(), 0);
  }
  EXPECT_TRUE(left_some);
}

TEST(Crash, DiskFullLeavesTheFilesValid) {
  MemoryFileSystem fs;
  make_start(fs);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  std::uint64_t used = 0;
  for (const std::string& name : fs.names()) used += fs.contents(name)->size();
  fs.set_capacity(used + 20000);
  int added = 0;
  for (int i = 0; i < 1000; ++i) {
    add(file, b, base::numbered("Full", i), "a memo to fill the disk");
    if (file.error_code() != 0) {
      EXPECT_EQ(file.error_code(), error::kDiskFull);
      EXPECT_EQ(file.error_text(), "DISK FULL");
      break;
    }
    ++added;
  }
  EXPECT_GT(added, 0);
  EXPECT_LT(added, 1000);
  Contents kept = contents_of(file, b);
  file.close();
  fs.set_capacity(UINT64_MAX);
  file.open();
  if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(contents_of(file, b), kept);
  EXPECT_EQ(file.record_count(), 3u + added);
}

}  // namespace
}  // namespace kithly::store
