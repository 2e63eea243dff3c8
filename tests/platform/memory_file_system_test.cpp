#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kithly::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes filled(std::size_t size, std::uint8_t value) {
  return Bytes(size, value);
}

// Builds the expected contents after a write at an offset. A gap before the offset is filled with
// zeros: ten bytes and a part at 9000 give zeros from 10 to 8999.
Bytes with(Bytes bytes, std::size_t at, const Bytes& part) {
  if (bytes.size() < at + part.size()) bytes.resize(at + part.size());
  std::copy(part.begin(), part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// What a power cut leaves of a file after synced and unsynced changes, across pages, with
// the file cut shorter and grown again; the killed program keeps every change.
TEST(MemoryFileSystem, APowerCutKeepsWhatWasSyncedAndAKillKeepsEverything) {
  const Bytes ones = filled(10000, 1);
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&, File&)> steps;
    Bytes after_power_cut;
    Bytes after_kill;
  };
  const Case cases[] = {
      {"unsynced write across a page",
       [&](MemoryFileSystem&, File& f) {
         f.write(0, ones);
         f.sync();
         f.write(4090, filled(10, 2));
       },
       ones, with(ones, 4090, filled(10, 2))},
      {"unsynced cut",
       [&](MemoryFileSystem&, File& f) {
         f.write(0, ones);
         f.sync();
         f.truncate(5);
       },
       ones, filled(5, 1)},
      {"unsynced growth",
       [&](MemoryFileSystem&, File& f) {
         f.write(0, filled(10, 1));
         f.sync();
         f.write(9000, filled(3, 2));
       },
       filled(10, 1), with(filled(10, 1), 9000, filled(3, 2))},
      {"cut and grown again, synced",
       [&](MemoryFileSystem&, File& f) {
         f.write(0, ones);
         f.sync();
         f.truncate(100);
         f.write(9000, filled(1, 2));
         f.sync();
       },
       with(filled(100, 1), 9000, filled(1, 2)), with(filled(100, 1), 9000, filled(1, 2))},
      {"synced twice, changed between",
       [&](MemoryFileSystem&, File& f) {
         f.write(0, ones);
         f.sync();
         f.write(8000, filled(2000, 3));
         f.sync_data();
         f.write(0, filled(1, 4));
       },
       with(ones, 8000, filled(2000, 3)), with(with(ones, 8000, filled(2000, 3)), 0, filled(1, 4))},
      {"a write cut short by a crash",
       [&](MemoryFileSystem& fs, File& f) {
         f.write(0, filled(8, 1));
         f.sync();
         fs.inject(1, MemoryFileSystem::Fault::crash);
         f.write(0, filled(8, 2));
       },
       filled(8, 1), with(filled(8, 1), 0, filled(4, 2))},
      {"a failed sync that lost its pages, then a sync that answers ok",
       [&](MemoryFileSystem& fs, File& f) {
         f.write(0, ones);
         f.sync();
         f.write(4090, filled(10, 2));
         fs.inject(1, MemoryFileSystem::Fault::sync_lost);
         EXPECT_EQ(f.sync(), FileStatus::io_error);
         EXPECT_EQ(f.sync(), FileStatus::ok);
       },
       ones, with(ones, 4090, filled(10, 2))},
      {"a lost page written again goes out whole, the other stays lost",
       [&](MemoryFileSystem& fs, File& f) {
         f.write(0, ones);
         f.sync();
         f.write(0, filled(4, 2));
         f.write(8000, filled(4, 3));
         fs.inject(1, MemoryFileSystem::Fault::sync_lost);
         f.sync_data();
         f.write(0, filled(1, 5));
         f.sync();
       },
       with(with(ones, 0, filled(4, 2)), 0, filled(1, 5)),
       with(with(with(ones, 0, filled(4, 2)), 0, filled(1, 5)), 8000, filled(4, 3))},
      {"a failed sync whose pages reached the disk",
       [&](MemoryFileSystem& fs, File& f) {
         f.write(0, ones);
         f.sync();
         f.write(20, filled(2, 2));
         fs.inject(1, MemoryFileSystem::Fault::sync_written);
         EXPECT_EQ(f.sync(), FileStatus::io_error);
       },
       with(ones, 20, filled(2, 2)), with(ones, 20, filled(2, 2))},
  };
  for (const Case& c : cases) {
    for (bool kill : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (kill ? ", program killed" : ", power cut"));
      MemoryFileSystem fs;
      std::unique_ptr<File> file;
      ASSERT_EQ(fs.open("F", OpenMode::create_new, file), FileStatus::ok);
      ASSERT_EQ(fs.sync_directory(""), FileStatus::ok);
      c.steps(fs, *file);
      fs.power_cut(kill);
      EXPECT_EQ(fs.contents("F"), kill ? c.after_kill : c.after_power_cut);
      // The machine restarted: its files are as they were left, synced or not.
      fs.power_cut(false);
      EXPECT_EQ(fs.contents("F"), kill ? c.after_kill : c.after_power_cut);
    }
  }
}

// Of the pages written since the last sync, those picked are on disk after the power cut,
// whatever the order they were written in; the file grows only as far as a page kept.
TEST(MemoryFileSystem, APowerCutCanKeepAnyOfThePagesWrittenSinceTheSync) {
  const Bytes ones = filled(10000, 1);
  MemoryFileSystem fs;
  std::unique_ptr<File> file;
  ASSERT_EQ(fs.open("F", OpenMode::create_new, file), FileStatus::ok);
  fs.sync_directory("");
  file->write(0, ones);
  file->sync();
  file->write(9000, filled(2, 2));
  file->write(0, filled(2, 3));
  file->write(13000, filled(2, 4));
  std::vector<std::size_t> orders;
  fs.power_cut_keeping_pages([&](const std::string& path, std::size_t order, std::size_t count) {
    EXPECT_EQ(path, "F");
    EXPECT_EQ(count, 3u);
    orders.push_back(order);
    return order == 1;
  });
  EXPECT_EQ(orders, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(fs.contents("F"), with(ones, 0, filled(2, 3)));
  fs.power_cut(false);
  EXPECT_EQ(fs.contents("F"), with(ones, 0, filled(2, 3)));
}

// A disk that reorders and tears its writes: a cut keeps any of the writes since the last
// sync, in any order, each whole or torn; what a sync made durable stays.
TEST(MemoryFileSystem, APowerCutCanKeepAnyUnsyncedWritesInAnyOrderAndTornAnywhere) {
  using Kept = MemoryFileSystem::Kept;
  struct Case {
    const char* what;
    std::vector<Kept> kept;
    Bytes f;
    Bytes g;
  };
  // Unsynced: 0 "F" 2s over 0-1023, 1 "G" 5s at 0, 2 "F" 3s over 512-1535, 3 "F" cut to 1200.
  const Bytes synced = filled(1024, 1);
  const Case cases[] = {
      {"none", {}, synced, {}},
      {"all in order",
       {{0, 1024}, {1, 4}, {2, 1024}, {3, 1}},
       with(filled(512, 2), 512, filled(688, 3)),
       filled(4, 5)},
      {"the later write first, the earlier over it",
       {{2, 1024}, {0, 1024}},
       with(filled(1024, 2), 1024, filled(512, 3)),
       {}},
      {"the later write alone, torn after a sector",
       {{2, 512}},
       with(synced, 512, filled(512, 3)),
       {}},
      {"a write torn inside its first byte's sector",
       {{0, 100}, {1, 3}},
       with(synced, 0, filled(100, 2)),
       filled(3, 5)},
      {"the cut alone", {{3, 1}}, with(synced, 1024, filled(176, 0)), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    std::unique_ptr<File> f;
    std::unique_ptr<File> g;
    ASSERT_EQ(fs.open("F", OpenMode::create_new, f), FileStatus::ok);
    ASSERT_EQ(fs.open("G", OpenMode::create_new, g), FileStatus::ok);
    ASSERT_EQ(f->write(0, synced), FileStatus::ok);
    ASSERT_EQ(f->sync(), FileStatus::ok);
    ASSERT_EQ(g->sync(), FileStatus::ok);
    ASSERT_EQ(fs.sync_directory(""), FileStatus::ok);
    fs.remember_unsynced();
    ASSERT_EQ(f->write(0, filled(1024, 2)), FileStatus::ok);
    ASSERT_EQ(g->write(0, filled(4, 5)), FileStatus::ok);
    ASSERT_EQ(f->write(512, filled(1024, 3)), FileStatus::ok);
    ASSERT_EQ(f->truncate(1200), FileStatus::ok);
    const auto unsynced = fs.unsynced();
    ASSERT_EQ(unsynced.size(), 4u);
    EXPECT_EQ(unsynced[1].path, "G");
    EXPECT_EQ(unsynced[2].offset, 512u);
    EXPECT_TRUE(unsynced[3].cut);
    fs.power_cut_keeping(c.kept);
    EXPECT_EQ(fs.contents("F"), c.f);
    EXPECT_EQ(fs.contents("G"), c.g);
    EXPECT_TRUE(fs.unsynced().empty());
  }
}

// A synced write is out of reach of the cut, and a write a crash cut short can be kept whole
// or torn at any of its sectors: the drawn cuts leave each sector as it was synced or as one
// of the writes left it, and over the seeds reach every kind of outcome.
TEST(MemoryFileSystem, ARandomPowerCutTearsAtSectorsAndReorders) {
  bool torn = false;
  bool reordered = false;
  bool dropped = false;
  for (std::uint64_t seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE(seed);
    MemoryFileSystem fs;
    fs.remember_unsynced();
    std::unique_ptr<File> f;
    ASSERT_EQ(fs.open("F", OpenMode::create_new, f), FileStatus::ok);
    ASSERT_EQ(fs.sync_directory(""), FileStatus::ok);
    ASSERT_EQ(f->write(0, filled(2048, 1)), FileStatus::ok);
    ASSERT_EQ(f->sync(), FileStatus::ok);
    ASSERT_EQ(f->write(0, filled(2048, 2)), FileStatus::ok);
    fs.inject(1, MemoryFileSystem::Fault::crash);
    ASSERT_NE(f->write(0, filled(2048, 3)), FileStatus::ok);
    fs.random_power_cut(seed);
    const Bytes after = *fs.contents("F");
    ASSERT_EQ(after.size(), 2048u);
    for (std::size_t sector = 0; sector < 4; ++sector) {
      const std::uint8_t value = after[sector * 512];
      EXPECT_EQ(Bytes(after.begin() + sector * 512, after.begin() + (sector + 1) * 512),
                filled(512, value));
    }
    torn = torn || (after.front() != after.back() && after.back() == 1);
    reordered = reordered || (after.front() == 2 && std::count(after.begin(), after.end(), 3) > 0);
    dropped = dropped || after == filled(2048, 1);
  }
  EXPECT_TRUE(torn);
  EXPECT_TRUE(reordered);
  EXPECT_TRUE(dropped);
}

}  // namespace
}  // namespace kithly::platform
