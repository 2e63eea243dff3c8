#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"

// A disk without atomic sector writes may keep any part of a header being rewritten: the
// files then open with the values from before the write or after it, never damaged.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;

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

void add(KeyedFile& file, PeopleBuffers& b, const std::string& lname, const std::string& memo) {
  b.set(lname, "F", 1, 2, "Cat", "Co");
  b.set_memo(memo);
  file.add();
}

void make_book(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  add(file, b, "Alpha", "memo of alpha");
  add(file, b, "Bravo", "");
  add(file, b, "Charlie", "memo of charlie");
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

// A data or memo file as the release before the header had two copies wrote it: one copy at
// offset 0, of version 1, and zeros after it up to the first slot.
void make_version_1(MemoryFileSystem& fs, const std::string& path) {
  Bytes bytes = *fs.contents(path);
  std::uint32_t newest = 0;
  for (std::uint32_t at : {0u, 256u}) {
    if (base::get_u32(bytes.data() + at + 60) == base::crc32c(bytes.data() + at, 60) &&
        base::get_u32(bytes.data() + at + 28) >= base::get_u32(bytes.data() + newest + 28))
      newest = at;
  }
  std::copy_n(bytes.begin() + newest, 64, bytes.begin());
  std::fill(bytes.begin() + 64, bytes.begin() + 512, 0);
  base::put_u32(bytes.data() + 8, 1);
  if (path.ends_with(".MEM")) base::put_u32(bytes.data() + 28, 0);
  base::put_u32(bytes.data() + 60, base::crc32c(bytes.data(), 60));
  fs.set_contents(path, bytes);
}

void make_old_book(MemoryFileSystem& fs) {
  make_book(fs);
  make_version_1(fs, "d/PEOPLE.DAT");
  make_version_1(fs, "d/PEOPLE.MEM");
}

struct Scenario {
  std::string name;
  std::function<void(MemoryFileSystem&)> before;
  // Runs under the crash; what the files may hold after it, whatever it was cut short at.
  std::function<void(MemoryFileSystem&)> act;
  std::vector<Contents> allowed;
};

void open_and_close(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  file.close();
}

// Saves whose checkpoint at close rewrites both headers.
void save_and_close(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  add(file, b, "Delta", "memo of delta");
  file.get(1);
  b.person.fname = "Changed";
  file.put();
  file.close();
}

// Saves left in the log by a program that was killed: the next open replays them and its
// checkpoint rewrites the headers.
void save_and_die(MemoryFileSystem& fs) {
  PeopleBuffers b;
  auto file =
      std::make_unique<KeyedFile>(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file->open();
  add(*file, b, "Delta", "memo of delta");
  file->get(1);
  b.person.fname = "Changed";
  file->put();
  fs.power_cut(true);
  file.reset();
}

const Contents kStart{
    {1, "Alpha/F/memo of alpha"}, {2, "Bravo/F/"}, {3, "Charlie/F/memo of charlie"}};
const Contents kSaved{{1, "Alpha/Changed/memo of alpha"},
                      {2, "Bravo/F/"},
                      {3, "Charlie/F/memo of charlie"},
                      {4, "Delta/F/memo of delta"}};
// The saves of save_and_close(), each found whole or not at all.
const std::vector<Contents> kEachSave{kStart,
                                      {{1, "Alpha/F/memo of alpha"},
                                       {2, "Bravo/F/"},
                                       {3, "Charlie/F/memo of charlie"},
                                       {4, "Delta/F/memo of delta"}},
                                      kSaved};

std::vector<Scenario> scenarios() {
  return {
      {"checkpoint at close", make_book, save_and_close, kEachSave},
      {"checkpoint after replay at open",
       [](MemoryFileSystem& fs) {
         make_book(fs);
         save_and_die(fs);
       },
       open_and_close,
       {kSaved}},
      // The upgrade's own writes come first.
      {"old files upgraded, then a checkpoint at close", make_old_book, save_and_close, kEachSave},
  };
}

// The files open, holding one of the `allowed` contents.
void expect_opens(MemoryFileSystem& fs, const std::vector<Contents>& allowed) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.open();
  ASSERT_TRUE(file.error_code() == 0 || file.error_code() == error::kRebuildKeys)
      << file.error_text() << ": " << file.error_detail();
  if (file.error_code() == error::kRebuildKeys) {
    file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  }
  Contents got = contents_of(file, b);
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), got), allowed.end())
      << got.size() << " records";
  file.close();
  EXPECT_EQ(file.error_code(), 0) << file.error_detail();
}

// The files after the scenario's `before`, made once.
const std::map<std::string, Bytes>& before_files(const Scenario& s) {
  static std::map<std::string, std::map<std::string, Bytes>> made;
  auto [it, added] = made.try_emplace(s.name);
  if (added) {
    MemoryFileSystem fs;
    s.before(fs);
    for (const std::string& name : fs.names()) it->second[name] = *fs.contents(name);
  }
  return it->second;
}

// The act, cut short by a crash at its `nth` mutating call; false when it ended before.
bool crash_at(MemoryFileSystem& fs, const Scenario& s, int nth) {
  for (const auto& [name, bytes] : before_files(s)) fs.set_contents(name, bytes);
  fs.remember_unsynced();
  const int start = fs.mutations();
  fs.inject(nth, MemoryFileSystem::Fault::crash);
  s.act(fs);
  return fs.mutations() - start >= nth;
}

// The data and memo headers, and the key files' header pages (a key file torn is rebuilt).
bool is_header_write(const MemoryFileSystem::Unsynced& u) {
  if (u.cut || (u.offset != 0 && u.offset != 256)) return false;
  return u.path == "d/PEOPLE.DAT" || u.path == "d/PEOPLE.MEM" ||
         (u.path.starts_with("d/PEOPLE.K0") && u.offset == 0);
}

// Every other write since the last sync kept whole, `torn` kept up to `bytes`.
std::vector<MemoryFileSystem::Kept> keeping(const MemoryFileSystem& fs, std::size_t torn,
                                            std::uint64_t bytes) {
  std::vector<MemoryFileSystem::Kept> kept;
  const auto unsynced = fs.unsynced();
  for (std::size_t i = 0; i < unsynced.size(); ++i)
    kept.push_back({i, i == torn ? bytes : unsynced[i].size});
  return kept;
}

TEST(TornHeader, AHeaderWriteTornAnywhereLeavesTheFilesOpeningOldOrNew) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.name);
    int header_writes = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("crash at call " + std::to_string(nth));
      std::vector<MemoryFileSystem::Unsynced> unsynced;
      {
        MemoryFileSystem fs;
        if (!crash_at(fs, s, nth)) break;
        unsynced = fs.unsynced();
      }
      for (std::size_t h = 0; h < unsynced.size(); ++h) {
        if (!is_header_write(unsynced[h])) continue;
        ++header_writes;
        // The bytes the write changes: a tear anywhere among them, and at each end.
        Bytes written;
        Bytes left;
        {
          MemoryFileSystem fs;
          crash_at(fs, s, nth);
          fs.power_cut_keeping(keeping(fs, h, unsynced[h].size));
          written = *fs.contents(unsynced[h].path);
        }
        {
          MemoryFileSystem fs;
          crash_at(fs, s, nth);
          fs.power_cut_keeping(keeping(fs, h, 0));
          left = *fs.contents(unsynced[h].path);
        }
        std::uint64_t first = unsynced[h].size;
        std::uint64_t last = 0;
        for (std::uint64_t i = 0; i < unsynced[h].size; ++i) {
          const std::size_t at = unsynced[h].offset + i;
          if (at < left.size() && written[at] == left[at]) continue;
          first = std::min(first, i);
          last = i + 1;
        }
        // A key file torn is rebuilt whatever the split: one inside its changes will do.
        const bool key_file = unsynced[h].path.find(".K0") != std::string::npos;
        if (key_file && first < last) first = last = first + 1;
        for (std::uint64_t bytes = std::min(first, last); bytes <= last; ++bytes) {
          SCOPED_TRACE(unsynced[h].path + " torn after " + std::to_string(bytes) + " bytes at " +
                       std::to_string(unsynced[h].offset));
          MemoryFileSystem fs;
          crash_at(fs, s, nth);
          fs.power_cut_keeping(keeping(fs, h, bytes));
          expect_opens(fs, s.allowed);
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
    EXPECT_GE(header_writes, 3);
  }
}

// A power cut at any call, the disk keeping any of the writes since the last sync, in any
// order, each torn at any sector: drawn from a few seeds per call.
TEST(TornHeader, APowerCutKeepingAnyUnsyncedWritesLeavesFilesThatOpen) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.name);
    for (int nth = 1;; ++nth) {
      bool crashed = false;
      for (std::uint64_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE("crash at call " + std::to_string(nth) + ", seed " + std::to_string(seed));
        MemoryFileSystem fs;
        crashed = crash_at(fs, s, nth);
        if (!crashed) break;
        fs.random_power_cut(seed);
        expect_opens(fs, s.allowed);
        if (::testing::Test::HasFailure()) return;
      }
      if (!crashed) break;
    }
  }
}

// A program killed anywhere in the upgrade of old files, or the machine losing what was not
// synced, leaves files that open.
TEST(TornHeader, AnUpgradeKilledAtAnyCallLeavesFilesThatOpen) {
  const Scenario upgrade{"upgrade", make_old_book, open_and_close, {kStart}};
  for (bool keep_unsynced : {true, false}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("crash at call " + std::to_string(nth) +
                   (keep_unsynced ? ", program killed" : ", power cut"));
      MemoryFileSystem fs;
      if (!crash_at(fs, upgrade, nth)) {
        // Run to its end, the upgrade leaves both copies at the new version.
        for (const char* path : {"d/PEOPLE.DAT", "d/PEOPLE.MEM"}) {
          const Bytes bytes = *fs.contents(path);
          EXPECT_EQ(base::get_u32(bytes.data() + 8), 2u) << path;
          EXPECT_EQ(base::get_u32(bytes.data() + 256 + 8), 2u) << path;
        }
        break;
      }
      fs.power_cut(keep_unsynced);
      expect_opens(fs, {kStart});
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kithly::store
