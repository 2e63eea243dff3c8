#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

// The bounded cache of 4 KiB key-file pages. A page read from disk is checked against its
// checksum; a changed page is written back, checksum set, when it leaves the cache or on
// flush. Pages in use by an operation are pinned and never leave.
namespace kithly::store {

inline constexpr std::uint32_t kPageSize = 4096;

class PageCache {
 public:
  static constexpr std::size_t kMinimumPages = 8;

  // Works on `file`, whose pages 0..page_count-1 exist (page 0 is not cached).
  void attach(platform::File* file, std::uint32_t page_count);
  void detach();

  // The page's bytes, pinned until unpin(). 46 when the page is damaged.
  Status fetch(std::uint32_t page, std::uint8_t*& data);
  // A new zeroed page at the end of the file, pinned and marked changed.
  Status allocate(std::uint32_t& page, std::uint8_t*& data);
  void mark_dirty(std::uint32_t page);
  void unpin(std::uint32_t page);

  // Writes every changed page, in page order.
  Status flush();
  // How many pages to keep; shrinking writes back what it drops.
  Status set_capacity(std::size_t pages);
  std::size_t capacity() const { return capacity_; }
  std::uint32_t page_count() const { return page_count_; }

 private:
  struct Frame {
    std::uint32_t page = 0;
    bool dirty = false;
    bool referenced = false;
    int pins = 0;
    std::unique_ptr<std::uint8_t[]> data;
  };

  Status take_frame(std::size_t& index);
  Status write_back(Frame& frame);
  Status evict_down_to(std::size_t frames);

  platform::File* file_ = nullptr;
  std::uint32_t page_count_ = 0;
  std::size_t capacity_ = 32;
  std::size_t hand_ = 0;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::uint32_t> frame_of_page_;  // frame index + 1, 0 when not cached
};

}  // namespace kithly::store
