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
  }
  // The tree of losers: each run's entry enters at its leaf and plays its way up; the
  // first to reach a node waits there for the winner of the node's other side.
  const std::size_t empty = runs_.size();
  losers_.assign(std::max<std::size_t>(1, runs_.size()), empty);
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    std::size_t winner = r;
    std::size_t node = (r + runs_.size()) / 2;
    for (; node > 0; node /= 2) {
      if (losers_[node] == empty) break;
      if (before(losers_[node], winner)) std::swap(losers_[node], winner);
    }
    if (node == 0)
      losers_[0] = winner;
    else
      losers_[node] = winner;
  }
  return {};
}

// After the winning run moved on: its new entry plays the losers on its way up, one
// comparison a level.
void EntrySorter::replay(std::size_t run) {
  std::size_t winner = run;
  for (std::size_t node = (run + runs_.size()) / 2; node > 0; node /= 2) {
    if (before(losers_[node], winner)) std::swap(losers_[node], winner);
  }
  losers_[0] = winner;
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

// Whether run a's current entry sorts before run b's; a run with none left sorts last.
bool EntrySorter::before(std::size_t a, std::size_t b) const {
  const Run& x = runs_[a];
  const Run& y = runs_[b];
  if (x.filled == 0) return false;
  if (y.filled == 0) return true;
  return std::memcmp(x.window.data() + x.pos, y.window.data() + y.pos, entry_size_) < 0;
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
  // The run whose entry went out last moves on only now, as that entry was still in use.
  if (top_out_) {
    Run& run = runs_[losers_[0]];
    run.pos += entry_size_;
    if (run.pos == run.filled) {
      Status status = refill(run);
      if (!status.ok()) return status;
    }
    replay(losers_[0]);
  }
  const Run& top = runs_[losers_[0]];
  top_out_ = top.filled != 0;
  if (!top_out_) return {};
  entry = top.window.data() + top.pos;
  return {};
}

}  // namespace kithly::store
