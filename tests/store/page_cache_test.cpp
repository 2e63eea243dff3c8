#include "store/page_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "platform_doubles/memory_file_system.h"

namespace kithly::store {
namespace {

using platform::MemoryFileSystem;

constexpr std::uint32_t kPages = 40;
const std::string kPath = "d/PEOPLE.K01";

// A key file of kPages pages, each whole with its checksum, page n's byte 8 holding n.
std::unique_ptr<platform::File> key_file(MemoryFileSystem& fs) {
  std::vector<std::uint8_t> bytes(kPages * kPageSize, 0);
  for (std::uint32_t n = 1; n < kPages; ++n) {
    std::uint8_t* p = bytes.data() + n * kPageSize;
    p[8] = static_cast<std::uint8_t>(n);
    base::put_u32(p, base::crc32c(p + 4, kPageSize - 4));
  }
  fs.set_contents(kPath, bytes);
  std::unique_ptr<platform::File> file;
  EXPECT_EQ(fs.open(kPath, platform::OpenMode::read_write, file), platform::FileStatus::ok);
  fs.remember_unsynced();
  return file;
}

void change(PageCache& cache, std::uint32_t page, bool keep_pinned = false) {
  std::uint8_t* data = nullptr;
  ASSERT_TRUE(cache.fetch(page, data).ok());
  data[9] = 0xAA;
  cache.mark_dirty(page);
  if (!keep_pinned) cache.unpin(page);
}

void read(PageCache& cache, std::uint32_t page) {
  std::uint8_t* data = nullptr;
  ASSERT_TRUE(cache.fetch(page, data).ok());
  cache.unpin(page);
}

// The pages written so far, in the order they were written.
std::vector<std::uint64_t> pages_written(const MemoryFileSystem& fs) {
  std::vector<std::uint64_t> pages;
  for (const auto& w : fs.unsynced()) pages.push_back(w.offset / kPageSize);
  return pages;
}

// Changed pages that leave the cache are kept beside it: a fetch finds them changed, and
// only a flush writes them, in page order.
TEST(PageCache, KeepsChangedPagesBeyondItsCapacityUntilAFlushWritesThemInPageOrder) {
  MemoryFileSystem fs;
  auto file = key_file(fs);
  PageCache cache;
  cache.attach(file.get(), kPages);
  ASSERT_TRUE(cache.set_capacity(8).ok());
  cache.set_dirty_limit(20);
  for (std::uint32_t page : {17u, 3u, 30u, 5u, 12u, 25u, 1u, 9u, 21u, 14u, 33u, 7u})
    change(cache, page);
  for (std::uint32_t page = 34; page < kPages; ++page) read(cache, page);
  EXPECT_TRUE(pages_written(fs).empty());
  EXPECT_EQ(cache.dirty_pages(), 12u);
  EXPECT_EQ(cache.frames(), 8u);
  std::uint8_t* kept = nullptr;
  ASSERT_TRUE(cache.fetch(17, kept).ok());
  EXPECT_EQ(kept[9], 0xAA);
  cache.unpin(17);
  for (std::uint32_t page = 34; page < kPages; ++page) read(cache, page);
  EXPECT_TRUE(pages_written(fs).empty());
  EXPECT_EQ(cache.dirty_pages(), 12u);

  ASSERT_TRUE(cache.flush_to_capacity().ok());
  EXPECT_EQ(pages_written(fs),
            (std::vector<std::uint64_t>{1, 3, 5, 7, 9, 12, 14, 17, 21, 25, 30, 33}));
  EXPECT_EQ(cache.dirty_pages(), 0u);
  EXPECT_EQ(cache.frames(), 8u);
  // What went out is whole: a cache of its own reads it back through the checksum.
  PageCache again;
  again.attach(file.get(), kPages);
  std::uint8_t* data = nullptr;
  ASSERT_TRUE(again.fetch(30, data).ok());
  EXPECT_EQ(data[9], 0xAA);
}

// At the limit the changed pages go out together, in page order, but one an operation
// still has in hand stays changed; without a limit each is written as it leaves.
TEST(PageCache, AtTheDirtyLimitWritesTheChangedPagesNotInUse) {
  MemoryFileSystem fs;
  auto file = key_file(fs);
  PageCache cache;
  cache.attach(file.get(), kPages);
  ASSERT_TRUE(cache.set_capacity(8).ok());
  cache.set_dirty_limit(4);
  for (std::uint32_t page = 30; page < 34; ++page) read(cache, page);
  change(cache, 20, true);
  for (std::uint32_t page : {14u, 11u, 16u}) change(cache, page);
  EXPECT_TRUE(pages_written(fs).empty());
  read(cache, 2);
  EXPECT_EQ(pages_written(fs), (std::vector<std::uint64_t>{11, 14, 16}));
  EXPECT_EQ(cache.dirty_pages(), 1u);
  cache.unpin(20);

  cache.set_dirty_limit(0);
  for (std::uint32_t page = 1; page <= 10; ++page) read(cache, page);
  EXPECT_EQ(pages_written(fs), (std::vector<std::uint64_t>{11, 14, 16, 20}));
  EXPECT_EQ(cache.frames(), 8u);
}

}  // namespace
}  // namespace kithly::store
