#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// Damaged files are reported with their own error and never written to.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;
using Outcome = CheckResult::Outcome;

// Record n holds the last name "Name" plus n - 1, so record 2 is Name1, which the later tests rely
// on. The ASSERT at the end returns from this helper only; the calling test runs on after a
// failure.
void make_file(MemoryFileSystem& fs, const std::string& dir) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, dir);
  file.create();
  for (int i = 0; i < 3; ++i) {
    b.set("Name" + std::to_string(i), "F", 1, 1, "Cat", "Co");
    b.set_memo("memo " + std::to_string(i));
    file.add();
  }
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

// Covers every directory in the file system. Comparing two of these maps also shows a file that
// was added or removed, not just changed bytes.
std::map<std::string, Bytes> snapshot(const MemoryFileSystem& fs) {
  std::map<std::string, Bytes> out;
  for (const std::string& name : fs.names()) out[name] = *fs.contents(name);
  return out;
}

// Recomputes the checksum of a data or memo header's copy after a change to its fields.
void reseal(Bytes& file, std::size_t copy = 0) {
  base::put_u32(file.data() + copy + 60, base::crc32c(file.data() + copy, 60));
}

// Slots follow a 512-byte header, so slot n of the data file starts at 512 + (n - 1) * 86: slot 2
// starts at 598.
constexpr std::size_t kDataSlot = 74 + 12;

// One way of damaging a file and the codes expected for it. A read_code of -1 means the open must
// fail and leave the file closed. A case with kRebuildKeys and a read_code of 0 expects the open
// to report an error and still leave the file open, with records readable by number.
struct Damage {
  const char* name;
  const char* file;
  // Gets a copy of the file's bytes to change. The file system is passed along so that a case can
  // fetch the matching file from the "other" directory.
  std::function<void(Bytes&, MemoryFileSystem&)> change;
  int open_code;
  int read_code;  // reading record 2 after the open
  Outcome check;
};

TEST(DamagedFiles, AreReportedAndLeftAsTheyWere) {
  const Damage damages[] = {
      {"data file truncated into its header", "PEOPLE.DAT", [](Bytes& f, auto&) { f.resize(100); },
       error::kDataFileDamaged, -1, Outcome::cannot_open},
      {"data file garbage", "PEOPLE.DAT",
       [](Bytes& f, auto&) { std::fill(f.begin(), f.end(), 0xAB); }, error::kDataFileDamaged, -1,
       Outcome::cannot_open},
      {"data file of an unknown version", "PEOPLE.DAT",
       [](Bytes& f, auto&) {
         for (std::size_t copy : {0, 256}) {
           base::put_u32(f.data() + copy + 8, 0);
           reseal(f, copy);
         }
       },
       error::kDataFileDamaged, -1, Outcome::cannot_open},
      {"data file with another record size", "PEOPLE.DAT",
       [](Bytes& f, auto&) {
         for (std::size_t copy : {0, 256}) {
           base::put_u32(f.data() + copy + 16, 90);
           base::put_u32(f.data() + copy + 20, 78);
           reseal(f, copy);
         }
       },
       error::kDataFileDamaged, -1, Outcome::cannot_open},
      {"data file whose header copies are both torn", "PEOPLE.DAT",
       [](Bytes& f, auto&) {
         f[40] ^= 1;
         f[256 + 50] ^= 1;
       },
       error::kDataFileDamaged, -1, Outcome::cannot_open},
      {"data file whose header copies are of different files", "PEOPLE.DAT",
       [](Bytes& f, auto&) {
         base::put_u64(f.data() + 256 + 32, 12345);
         reseal(f, 256);
       },
       error::kDataFileDamaged, -1, Outcome::cannot_open},
      // The copy the next checkpoint writes: the older one.
      {"data file with one header copy torn", "PEOPLE.DAT", [](Bytes& f, auto&) { f[50] ^= 1; }, 0,
       0, Outcome::consistent},
      {"memo file whose header copies are both torn", "PEOPLE.MEM",
       [](Bytes& f, auto&) {
         f[50] ^= 1;
         f[256 + 40] ^= 1;
       },
       error::kMemoFileDamaged, -1, Outcome::cannot_open},
      {"data file cut inside its last slot", "PEOPLE.DAT",
       [](Bytes& f, auto&) { f.resize(f.size() - 10); }, error::kRebuildKeys, 0,
       Outcome::inconsistent},
      {"torn record slot", "PEOPLE.DAT", [](Bytes& f, auto&) { f[512 + kDataSlot + 40] ^= 0x20; },
       0, error::kDataFileDamaged, Outcome::inconsistent},
      {"memo file garbage", "PEOPLE.MEM", [](Bytes& f, auto&) { std::fill(f.begin(), f.end(), 7); },
       error::kMemoFileDamaged, -1, Outcome::cannot_open},
      {"memo file of another data file", "PEOPLE.MEM",
       [](Bytes& f, MemoryFileSystem& fs) { f = *fs.contents("other/PEOPLE.MEM"); },
       error::kMemoFileDamaged, -1, Outcome::cannot_open},
      {"torn memo slot", "PEOPLE.MEM", [](Bytes& f, auto&) { f[512 + (74 + 90) + 20] ^= 1; }, 0,
       error::kMemoFileDamaged, Outcome::inconsistent},
      {"key file of another data file", "PEOPLE.K01",
       [](Bytes& f, MemoryFileSystem& fs) { f = *fs.contents("other/PEOPLE.K01"); },
       error::kRebuildKeys, 0, Outcome::inconsistent},
      {"key file garbage", "PEOPLE.K03", [](Bytes& f, auto&) { std::fill(f.begin(), f.end(), 1); },
       error::kRebuildKeys, 0, Outcome::inconsistent},
      {"key file truncated", "PEOPLE.K04", [](Bytes& f, auto&) { f.resize(5000); },
       error::kRebuildKeys, 0, Outcome::inconsistent},
      {"redo log of another data file", "PEOPLE.JNL",
       [](Bytes& f, MemoryFileSystem& fs) { f = *fs.contents("other/PEOPLE.JNL"); },
       error::kLogDamaged, -1, Outcome::cannot_open},
      {"redo log with a damaged header and an entry after it", "PEOPLE.JNL",
       [](Bytes& f, auto&) {
         f[3] ^= 1;
         f.resize(200, 0x33);
       },
       error::kLogDamaged, -1, Outcome::cannot_open},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    MemoryFileSystem fs;
    make_file(fs, "d");
    make_file(fs, "other");
    std::string path = std::string("d/") + d.file;
    Bytes bytes = *fs.contents(path);
    d.change(bytes, fs);
    fs.set_contents(path, bytes);
    auto before = snapshot(fs);

    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    EXPECT_EQ(file.error_code(), d.open_code) << file.error_detail();
    EXPECT_EQ(file.is_open(), d.read_code >= 0);
    if (file.is_open()) {
      file.get(2);
      EXPECT_EQ(file.error_code(), d.read_code) << file.error_detail();
      file.set_start(testing::kByLname);
      if (file.error_code() == 0) file.next();
      while (file.error_code() == 0) file.next();
    }
    file.close();
    CheckResult check = check_file(testing::people_def(), fs, "d");
    EXPECT_EQ(check.outcome, d.check) << check.summary;
    EXPECT_EQ(check.summary.rfind("PEOPLE.DAT: ", 0), 0u) << check.summary;
    EXPECT_TRUE(snapshot(fs) == before) << "files were changed";
  }
}

// One damaged record never hides the others: reading in key order is told of it and goes
// on past it, a rebuild leaves it out of the keys, and its slot is never written.
TEST(DamagedFiles, ADamagedRecordIsPassedOverAndLeftAsItWas) {
  MemoryFileSystem fs;
  make_file(fs, "d");
  Bytes bytes = *fs.contents("d/PEOPLE.DAT");
  // Byte 50 of slot 2, at 512 + 86 + 50 = 648, which belongs to record 2, Name1.
  bytes[512 + 1 * kDataSlot + 50] ^= 4;
  fs.set_contents("d/PEOPLE.DAT", bytes);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  ASSERT_EQ(file.error_code(), 0);
  file.set_start(testing::kByLname);
  std::vector<std::string> read;
  // Loops on eof() and not on the error code, because a failed next() must still move on. Stopping
  // at the first error would never show that Name2 is reached.
  while (!file.eof()) {
    file.next();
    read.push_back(file.error_code() == 0 ? std::string(b.person.lname.clip())
                                          : std::to_string(file.error_code()));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"Name0", "47", "Name2"}));
  file.close();

  // With a key file missing, the next open has to ask for a rebuild. The damaged record alone does
  // not cause that, as the first open shows.
  fs.remove("d/PEOPLE.K02");
  const Bytes data = *fs.contents("d/PEOPLE.DAT");
  const Bytes memo = *fs.contents("d/PEOPLE.MEM");
  file.open();
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  file.rebuild_keys();
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(
      std::vector<std::uint32_t>(file.damaged_records().begin(), file.damaged_records().end()),
      std::vector<std::uint32_t>{2});
  // Each of these keys must hold two entries, for records 1 and 3, and reading along it must no
  // longer meet the damaged record.
  for (int key : {testing::kByLname, testing::kByMonth}) {
    file.set_start(key);
    int records = 0;
    while (!file.eof()) {
      file.next();
      EXPECT_EQ(file.error_code(), 0) << file.error_detail();
      ++records;
    }
    EXPECT_EQ(records, 2) << "key " << key;
  }
  file.close();
  EXPECT_EQ(*fs.contents("d/PEOPLE.DAT"), data);
  EXPECT_EQ(*fs.contents("d/PEOPLE.MEM"), memo);
  CheckResult check = check_file(testing::people_def(), fs, "d");
  // The rebuild mends the keys only. Slot 2 is still damaged, so the check goes on reporting it.
  EXPECT_EQ(check.outcome, Outcome::inconsistent);
  EXPECT_NE(
      std::find(check.problems.begin(), check.problems.end(), "PEOPLE.DAT: slot 2 is damaged"),
      check.problems.end())
      << check.summary;
}

TEST(DamagedFiles, KeyPageFoundDamagedAsksForRebuildFromThenOn) {
  MemoryFileSystem fs;
  make_file(fs, "d");
  Bytes key = *fs.contents("d/PEOPLE.K01");
  key[4096 + 30] ^= 0xFF;
  fs.set_contents("d/PEOPLE.K01", key);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  ASSERT_EQ(file.error_code(), 0);
  file.set_start(testing::kByLname);
  file.next();
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  EXPECT_EQ(file.error_detail(), "key page 1 is damaged");
  file.close();
  EXPECT_EQ(*fs.contents("d/PEOPLE.K01"), key);
  // The program took the key out of use, so the next start rebuilds it whatever its pages
  // hold: the check says so, as it does of every key a crash left behind.
  CheckResult check = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(check.outcome, Outcome::consistent) << check.summary;
  EXPECT_EQ(check.notes, std::vector<std::string>{
                             "PEOPLE.K01, PEOPLE.K02, PEOPLE.K03, PEOPLE.K04 are older than "
                             "PEOPLE.DAT: the next start of KITHLY rebuilds them"});
  file.open();
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  file.rebuild_keys();
  EXPECT_EQ(file.error_code(), 0);
  file.set_start(testing::kByLname);
  file.next();
  EXPECT_EQ(b.person.lname.clip(), "Name0");
}

// A data file is made new only where nothing of an old one is left to lose.
TEST(DamagedFiles, ADataFileIsNotCreatedBesideTheFilesOfAMissingOne) {
  struct Left {
    const char* name;
    std::function<void(MemoryFileSystem&)> leave;
    int create_code;
    std::string text;
  };
  const Left cases[] = {
      {"memo file with memos", [](MemoryFileSystem&) {}, error::kMissingBesideItsFiles,
       "MISSING, BUT PEOPLE.MEM IS THERE"},
      {"log with a save",
       [](MemoryFileSystem& fs) {
         // The memo file would be named first, as in the case above, so it has to go for the log
         // to be the one named.
         fs.remove("d/PEOPLE.MEM");
         Bytes log = *fs.contents("d/PEOPLE.JNL");
         // Fills bytes 64 to 163, just past the log header. fill_n does not grow the vector, so
         // the log that make_file leaves must be at least 164 bytes long.
         std::fill_n(log.begin() + 64, 100, 0x5A);
         fs.set_contents("d/PEOPLE.JNL", log);
       },
       error::kMissingBesideItsFiles, "MISSING, BUT PEOPLE.JNL IS THERE"},
      {"only what an interrupted create leaves",
       [](MemoryFileSystem& fs) {
         Bytes memo = *fs.contents("d/PEOPLE.MEM");
         // Leaves the memo file's 512-byte header and no memo slots, so there is nothing to lose
         // and the create goes ahead.
         memo.resize(512);
         fs.set_contents("d/PEOPLE.MEM", memo);
       },
       0, ""},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_file(fs, "d");
    fs.remove("d/PEOPLE.DAT");
    c.leave(fs);
    auto before = snapshot(fs);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.create();
    EXPECT_EQ(file.error_code(), c.create_code) << file.error_detail();
    EXPECT_EQ(file.error_text(), c.text);
    // Only a refused create has to leave the files alone; one that succeeds writes new ones.
    if (c.create_code != 0) {
      EXPECT_TRUE(snapshot(fs) == before) << "files were changed";
    }
  }
}

// A log that holds nothing (a create cut short) is made new without asking; one that may
// hold saves is named, in the error and by the check.
TEST(DamagedFiles, AnEmptyLogIsMadeNewADamagedOneIsNamed) {
  // No bytes at all, part of a header, and exactly a header's length of zeros: none reaches past
  // byte 64, where the first entry would start.
  for (std::size_t size : {std::size_t{0}, std::size_t{30}, std::size_t{64}}) {
    SCOPED_TRACE(size);
    MemoryFileSystem fs;
    make_file(fs, "d");
    Bytes log(size, 0);
    fs.set_contents("d/PEOPLE.JNL", log);
    // Checked before the open, while the log is still the empty one, so the check has to accept it
    // by itself.
    EXPECT_EQ(check_file(testing::people_def(), fs, "d").outcome, Outcome::consistent);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    file.get(2);
    EXPECT_EQ(b.person.lname.clip(), "Name1");
  }
  MemoryFileSystem fs;
  make_file(fs, "d");
  Bytes log = *fs.contents("d/PEOPLE.JNL");
  log[0] ^= 1;
  log.resize(300, 0x44);
  fs.set_contents("d/PEOPLE.JNL", log);
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  EXPECT_EQ(file.error_text(), "PEOPLE.JNL IS DAMAGED");
  // Runs while `file` is still in scope. The failed open holds no lock, or the summary would say
  // ACCESS DENIED, as it does for a file that is open.
  CheckResult check = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(check.summary, "PEOPLE.DAT: cannot open (PEOPLE.JNL IS DAMAGED)");
  ASSERT_FALSE(check.problems.empty());
  EXPECT_NE(check.problems.front().find("move PEOPLE.JNL out of the folder"), std::string::npos);
  EXPECT_EQ(*fs.contents("d/PEOPLE.JNL"), log);
}

// A redo log entry is replayed only when it is whole: a flipped byte, or a slot number
// changed in it, is never written into the files, with or without a checksum to match.
TEST(DamagedFiles, ADamagedLogEntryIsNeverReplayed) {
  constexpr std::size_t kEntry = 64;               // the first entry, after the log header
  constexpr std::size_t kFirstSlot = kEntry + 68;  // slot number of its first image

  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    bool replayed;
  };
  const Case cases[] = {
      {"whole", [](Bytes&) {}, true},
      {"a flipped byte in an image", [](Bytes& log) { log[kFirstSlot + 30] ^= 0x08; }, false},
      {"another slot number", [](Bytes& log) { base::put_u32(log.data() + kFirstSlot, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_file(fs, "d");
    const auto before = snapshot(fs);
    Bytes log;
    {
      PeopleBuffers b;
      KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
      file.open();
      file.get(2);
      b.set("Changed", "F", 1, 1, "Cat", "Co");
      file.put();
      ASSERT_EQ(file.error_code(), 0);
      log = *fs.contents("d/PEOPLE.JNL");
    }
    // The files as a crash right after the save's sync leaves them.
    for (const auto& [name, bytes] : before) fs.set_contents(name, bytes);
    ASSERT_GT(log.size(), kFirstSlot + 40);
    c.change(log);
    fs.set_contents("d/PEOPLE.JNL", log);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    if (file.error_code() == error::kRebuildKeys) file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    std::vector<std::string> names;
    for (std::uint32_t n = 1; n <= 3; ++n) {
      file.get(n);
      EXPECT_EQ(file.error_code(), 0) << file.error_detail();
      names.push_back(std::string(b.person.lname.clip()));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Name0", c.replayed ? "Changed" : "Name1", "Name2"}));
    file.close();
    EXPECT_EQ(check_file(testing::people_def(), fs, "d").outcome, Outcome::consistent);
  }
}

TEST(FileCheck, SummarizesEachOutcome) {
  MemoryFileSystem fs;
  CheckResult missing = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(missing.outcome, Outcome::cannot_open);
  EXPECT_EQ(missing.summary, "PEOPLE.DAT: cannot open (FILE NOT FOUND)");
  make_file(fs, "d");
  CheckResult good = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(good.outcome, Outcome::consistent);
  EXPECT_EQ(good.summary, "PEOPLE.DAT: consistent, 3 records");
  EXPECT_TRUE(good.problems.empty());
  // An entry taken out of a key: the record without its entry is named.
  {
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    // The check needs the files to itself: while `file` has them open it reports that it cannot
    // open them, and says nothing about their state.
    CheckResult locked = check_file(testing::people_def(), fs, "d");
    EXPECT_EQ(locked.summary, "PEOPLE.DAT: cannot open (ACCESS DENIED)");
  }
  // Comes after the block above, whose end destroys `file` and gives up the files. Otherwise the
  // check would again stop at ACCESS DENIED.
  fs.remove("d/PEOPLE.K02");
  CheckResult bad = check_file(testing::people_def(), fs, "d");
  EXPECT_EQ(bad.outcome, Outcome::inconsistent);
  EXPECT_EQ(bad.summary, "PEOPLE.DAT: inconsistent (PEOPLE.K02 is missing)");
}

}  // namespace
}  // namespace kithly::store
