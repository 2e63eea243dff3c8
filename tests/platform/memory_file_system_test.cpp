#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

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
  fs.power_cut_keeping([&](const std::string& path, std::size_t order, std::size_t count) {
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

}  // namespace
}  // namespace kithly::platform
