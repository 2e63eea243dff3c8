#include "store/entry_sorter.h"

#include <algorithm>
#include <cstring>

#include "store/entry_sort.h"

namespace kithly::store {
namespace {

// Read windows of all runs together, so that merging many runs stays as bounded as one.
constexpr std::size_t kMergeBytes = 2u << 20;
constexpr std::size_t kMinWindowEntries = 64;

}  // namespace

EntrySorter::EntrySorter(std::size_t entry_size, std::size_t budget, SpillFile& spill)
    : entry_size_(entry_size), budget_(std::max(budget, entry_size)), spill_(spill) {}

Status EntrySorter::add(const std::uint8_t* entry) {
  // Pages of the room kept are taken only as entries fill them.
  if (buffer_.capacity() == 0) buffer_.reserve(budget_);
  buffer_.insert(buffer_.end(), entry, entry + entry_size_);
  return buffer_.size() + entry_size_ > budget_ ? spill() : Status{};
}

Status EntrySorter::spill() {
  sort_entries(buffer_, entry_size_);
  Run run;
  Status status = spill_.append(buffer_, run.at);
  run.left = buffer_.size();
  buffer_.clear();
  buffer_.reserve(budget_);
  if (status.ok()) runs_.push_back(std::move(run));
  return status;
}

Status EntrySorter::finish() {
  if (runs_.empty()) {
    sort_entries(buffer_, entry_size_);
    return {};
  }
  if (!buffer_.empty()) {
    Status status = spill();
    if (!status.ok()) return status;
  }
  std::vector<std::uint8_t>().swap(buffer_);
  return {};
}

// The read windows are taken only now, when the merge begins.
Status EntrySorter::start_merge() {
  merging_ = true;
  const std::size_t window =
      std::max(kMinWindowEntries, kMergeBytes / runs_.size() / entry_size_) * entry_size_;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    // No window is larger than its run: short runs take no more room than they fill.
    runs_[r].window.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(window, runs_[r].left)));
    Status status = refill(runs_[r]);
    if (!status.ok()) return status;
    heap_.push_back(r);
  }
  std::make_heap(heap_.begin(), heap_.end(), [this](auto a, auto b) { return after(a, b); });
  return {};
}

Status EntrySorter::refill(Run& run) {
  const std::size_t n =
      static_cast<std::size_t>(std::min<std::uint64_t>(run.left, run.window.size()));
  run.pos = 0;
  run.filled = n;
  if (n == 0) return {};
  Status status = spill_.read(run.at, {run.window.data(), n});
  run.at += n;
  run.left -= n;
  return status;
}

// Whether run a's current entry sorts after run b's: the heap keeps the lowest on top.
bool EntrySorter::after(std::size_t a, std::size_t b) const {
  const Run& x = runs_[a];
  const Run& y = runs_[b];
  return std::memcmp(x.window.data() + x.pos, y.window.data() + y.pos, entry_size_) > 0;
}

Status EntrySorter::next(const std::uint8_t*& entry) {
  entry = nullptr;
  if (runs_.empty()) {
    if (read_at_ < buffer_.size()) {
      entry = buffer_.data() + read_at_;
      read_at_ += entry_size_;
    }
    return {};
  }
  if (!merging_) {
    Status status = start_merge();
    if (!status.ok()) return status;
  }
  auto order = [this](auto a, auto b) { return after(a, b); };
  // The run whose entry went out last moves on only now, as that entry was still in use.
  if (top_out_) {
    std::pop_heap(heap_.begin(), heap_.end(), order);
    Run& run = runs_[heap_.back()];
    run.pos += entry_size_;
    if (run.pos == run.filled) {
      Status status = refill(run);
      if (!status.ok()) return status;
    }
    if (run.filled == 0) {
      heap_.pop_back();
    } else {
      std::push_heap(heap_.begin(), heap_.end(), order);
    }
  }
  top_out_ = !heap_.empty();
  if (!top_out_) return {};
  const Run& top = runs_[heap_.front()];
  entry = top.window.data() + top.pos;
  return {};
}

}  // namespace kithly::store
