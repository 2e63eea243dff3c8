#include "store/page_cache.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/keyed_file.h"

namespace kithly::store {

using platform::FileStatus;

void PageCache::attach(platform::File* file, std::uint32_t page_count) {
  detach();
  file_ = file;
  page_count_ = page_count;
  frame_of_page_.assign(page_count, 0);
}

void PageCache::detach() {
  file_ = nullptr;
  page_count_ = 0;
  frames_.clear();
  frame_of_page_.clear();
  parked_.clear();
  dirty_count_ = 0;
  hand_ = 0;
}

void PageCache::set_dirty(Frame& frame) {
  if (!frame.dirty) ++dirty_count_;
  frame.dirty = true;
}

void PageCache::add_frame(std::size_t& index) {
  auto frame = std::make_unique<Frame>();
  frame->data = std::make_unique<std::uint8_t[]>(kPageSize);
  frames_.push_back(std::move(frame));
  index = frames_.size() - 1;
}

Status PageCache::write_page(std::uint32_t page, std::uint8_t* p) {
  base::put_u32(p, base::crc32c(p + 4, kPageSize - 4));
  FileStatus status = file_->write(static_cast<std::uint64_t>(page) * kPageSize, {p, kPageSize});
  if (status != FileStatus::ok) return Status::error(code_for(status, error::kIoError), "key file");
  --dirty_count_;
  return {};
}

Status PageCache::write_back(Frame& frame) {
  Status status = write_page(frame.page, frame.data.get());
  if (status.ok()) frame.dirty = false;
  return status;
}

Status PageCache::take_frame(std::size_t& index) {
  if (frames_.size() < std::max(capacity_, kMinimumPages)) {
    add_frame(index);
    return {};
  }
  if (dirty_limit_ > 0 && dirty_count_ >= dirty_limit_) {
    // At the limit the changed pages go out together, in page order; those the operation
    // has in hand are still changing and stay.
    Status status = write_changed(false);
    if (!status.ok()) return status;
  }
  // Clock: a page used since the hand last passed gets another round.
  for (std::size_t step = 0; step < 2 * frames_.size(); ++step) {
    std::size_t i = hand_;
    hand_ = (hand_ + 1) % frames_.size();
    Frame& frame = *frames_[i];
    if (frame.pins > 0) continue;
    if (frame.referenced) {
      frame.referenced = false;
      continue;
    }
    if (frame.dirty && dirty_limit_ > 0) {
      parked_.emplace(frame.page, std::move(frame.data));
      frame.data = std::make_unique<std::uint8_t[]>(kPageSize);
      frame.dirty = false;  // still counted, as a parked page
    } else if (frame.dirty) {
      Status status = write_back(frame);
      if (!status.ok()) return status;
    }
    frame_of_page_[frame.page] = 0;
    frame.page = 0;
    index = i;
    return {};
  }
  // Every page is pinned: grow beyond the capacity for this operation.
  add_frame(index);
  return {};
}

Status PageCache::fetch(std::uint32_t page, std::uint8_t*& data) {
  if (page == 0 || page >= page_count_)
    return Status::error(error::kRebuildKeys, "key page number out of range");
  if (std::uint32_t f = frame_of_page_[page]; f != 0) {
    Frame& frame = *frames_[f - 1];
    frame.referenced = true;
    ++frame.pins;
    data = frame.data.get();
    return {};
  }
  std::size_t index = 0;
  Status status = take_frame(index);
  if (!status.ok()) return status;
  Frame& frame = *frames_[index];
  if (auto parked = parked_.find(page); parked != parked_.end()) {
    frame.data.swap(parked->second);
    parked_.erase(parked);
    frame.page = page;
    frame.dirty = true;  // counted while parked
    frame.referenced = true;
    frame.pins = 1;
    frame_of_page_[page] = static_cast<std::uint32_t>(index + 1);
    data = frame.data.get();
    return {};
  }
  std::size_t got = 0;
  FileStatus read =
      file_->read(static_cast<std::uint64_t>(page) * kPageSize, {frame.data.get(), kPageSize}, got);
  if (read != FileStatus::ok) return Status::error(code_for(read, error::kIoError), "key file");
  const std::uint8_t* p = frame.data.get();
  if (got != kPageSize || base::get_u32(p) != base::crc32c(p + 4, kPageSize - 4))
    return Status::error(error::kRebuildKeys, "key page " + std::to_string(page) + " is damaged");
  frame.page = page;
  frame.dirty = false;
  frame.referenced = true;
  frame.pins = 1;
  frame_of_page_[page] = static_cast<std::uint32_t>(index + 1);
  data = frame.data.get();
  return {};
}

Status PageCache::allocate(std::uint32_t& page, std::uint8_t*& data) {
  std::size_t index = 0;
  Status status = take_frame(index);
  if (!status.ok()) return status;
  page = page_count_++;
  frame_of_page_.push_back(static_cast<std::uint32_t>(index + 1));
  Frame& frame = *frames_[index];
  std::memset(frame.data.get(), 0, kPageSize);
  frame.page = page;
  frame.dirty = false;
  set_dirty(frame);
  frame.referenced = true;
  frame.pins = 1;
  data = frame.data.get();
  return {};
}

void PageCache::mark_dirty(std::uint32_t page) {
  set_dirty(*frames_[frame_of_page_[page] - 1]);
}

void PageCache::unpin(std::uint32_t page) {
  --frames_[frame_of_page_[page] - 1]->pins;
}

Status PageCache::flush() {
  return write_changed(true);
}

Status PageCache::write_changed(bool pinned_too) {
  // The changed frames and the parked pages, in page order; a parked page written is let go.
  struct Changed {
    std::uint32_t page;
    Frame* frame;  // null for a parked page
  };
  std::vector<Changed> changed;
  for (auto& frame : frames_) {
    if (frame->dirty && (pinned_too || frame->pins == 0))
      changed.push_back({frame->page, frame.get()});
  }
  for (const auto& [page, bytes] : parked_) changed.push_back({page, nullptr});
  std::sort(changed.begin(), changed.end(),
            [](const Changed& a, const Changed& b) { return a.page < b.page; });
  for (const Changed& c : changed) {
    if (c.frame != nullptr) {
      Status status = write_back(*c.frame);
      if (!status.ok()) return status;
      continue;
    }
    auto parked = parked_.find(c.page);
    Status status = write_page(c.page, parked->second.get());
    if (!status.ok()) return status;
    parked_.erase(parked);
  }
  return {};
}

Status PageCache::evict_down_to(std::size_t frames) {
  if (frames_.size() <= frames) return {};
  // Everything is written before any frame is dropped, so a failure here loses no page.
  Status status = flush();
  if (!status.ok()) return status;
  std::vector<std::unique_ptr<Frame>> kept;
  for (auto& frame : frames_) {
    // Pinned frames stay even beyond the limit. Going from 40 frames to 32 keeps the first 32 and
    // whichever of the last 8 are pinned.
    if (kept.size() < frames || frame->pins > 0) {
      kept.push_back(std::move(frame));
    } else if (frame->page != 0) {
      frame_of_page_[frame->page] = 0;
    }
  }
  frames_ = std::move(kept);
  // Dropping frames shifts the ones behind them, so the table is renewed. The page bytes do not
  // move, and pointers to pinned pages stay good.
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i]->page != 0) frame_of_page_[frames_[i]->page] = static_cast<std::uint32_t>(i + 1);
  }
  hand_ = 0;
  return {};
}

Status PageCache::flush_to_capacity() {
  Status status = flush();
  if (!status.ok()) return status;
  return evict_down_to(std::max(capacity_, kMinimumPages));
}

Status PageCache::set_capacity(std::size_t pages) {
  // The new limit, at least 8 pages, holds even if writing back then fails.
  capacity_ = std::max(pages, kMinimumPages);
  return evict_down_to(capacity_);
}

}  // namespace kithly::store
