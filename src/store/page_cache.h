#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "store/file_errors.h"

// The bounded cache of 4 KiB key-file pages. A page read from disk is checked against its
// checksum; a changed page is written back, checksum set, on flush or when it leaves the
// cache. Up to the dirty limit, a changed page that leaves is parked in memory beside the
// cache instead, until a flush; a change that would pass the limit first writes them all
// back, in page order. Pages in use by an operation are pinned and never leave.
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
  // Writes every changed page and lets go of the frames beyond the capacity.
  Status flush_to_capacity();
  // How many pages to keep; shrinking writes back what it drops.
  Status set_capacity(std::size_t pages);
  // How many changed pages may be kept; 0 writes each back as it leaves.
  void set_dirty_limit(std::size_t pages) { dirty_limit_ = pages; }
  std::size_t capacity() const { return capacity_; }
  std::size_t dirty_pages() const { return dirty_count_; }
  std::size_t frames() const { return frames_.size(); }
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
  Status write_page(std::uint32_t page, std::uint8_t* data);
  Status write_back(Frame& frame);
  Status write_changed(bool pinned_too);
  void set_dirty(Frame& frame);
  void add_frame(std::size_t& index);
  Status evict_down_to(std::size_t frames);

  platform::File* file_ = nullptr;
  std::uint32_t page_count_ = 0;
  std::size_t capacity_ = 32;
  std::size_t dirty_limit_ = 0;
  std::size_t dirty_count_ = 0;
  std::size_t hand_ = 0;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::uint32_t> frame_of_page_;  // frame index + 1, 0 when not cached
  // Changed pages that left the frames, by page: newer than the file, so a fetch takes them
  // back from here. The clock passes only over the frames.
  std::unordered_map<std::uint32_t, std::unique_ptr<std::uint8_t[]>> parked_;
};

}  // namespace kithly::store
