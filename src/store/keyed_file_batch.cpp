#include <algorithm>
#include <utility>
#include <vector>

#include "store/keyed_file_state.h"

// Batches: saves that become durable together with one commit, or are rolled back together.
// Old slots changed in a batch wait in memory; new slots go out in large writes at the end.
namespace kithly::store {

using platform::FileStatus;

Status KeyedFile::Impl::flush_tail(Store s) {
  Tail& tail = tails[static_cast<std::size_t>(s)];
  if (tail.bytes.empty()) return {};
  FileStatus status = store_file(s).write(tail.start, tail.bytes);
  tail.bytes.clear();
  // Saves of the batch that already returned are lost with these bytes: the batch can
  // only be rolled back now.
  if (status != FileStatus::ok) batch_error = file_error(status, error::kIoError, "writing slots");
  return batch_error;
}

Status KeyedFile::Impl::append_to_tail(Store s, std::uint32_t n, const std::uint8_t* image) {
  Tail& tail = tails[static_cast<std::size_t>(s)];
  std::uint32_t size = slot_size(s);
  std::uint64_t offset = slot_offset(n, size);
  if (!tail.bytes.empty() && offset != tail.start + tail.bytes.size()) {
    Status status = flush_tail(s);
    if (!status.ok()) return status;
  }
  if (tail.bytes.empty()) tail.start = offset;
  tail.bytes.insert(tail.bytes.end(), image, image + size);
  batch_appended = true;
  return tail.bytes.size() >= kBatchLogBuffer ? flush_tail(s) : Status{};
}

void KeyedFile::Impl::drop_tails() {
  for (Tail& tail : tails) std::vector<std::uint8_t>().swap(tail.bytes);
}

// A batch may go through files far larger than the memory it keeps for itself.
void KeyedFile::Impl::keep_little_of_files(bool on) {
  data_file->keep_little_in_memory(on);
  if (memo_file) memo_file->keep_little_in_memory(on);
  for (auto& file : key_files) {
    if (file) file->keep_little_in_memory(on);
  }
}

Status KeyedFile::Impl::rollback() {
  take_back(batch_start.log);
  data_h = batch_start.data_h;
  memo_h = batch_start.memo_h;
  batch = false;
  overlay.clear();
  std::vector<std::uint8_t>().swap(arena);
  drop_tails();
  drop_pending();
  // What the batch appended lies past the last commit; cut it off again. Slots past the
  // highest in use are never read, and a new one is written whole before it is named, so
  // a cut that fails leaves only room unused.
  static_cast<void>(data_file->truncate(slot_offset(durable_highest + 1, data_h.slot_size)));
  if (has_memo())
    static_cast<void>(memo_file->truncate(slot_offset(durable_memo_highest + 1, memo_h.slot_size)));
  current = 0;
  Status status = rebuild();
  if (!status.ok()) invalidate_keys();
  keep_little_of_files(false);
  return status;
}

void KeyedFile::begin_batch() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  if (m.batch) {
    m.last = Status::error(error::kInvalidRequest, "a batch is already open");
    return;
  }
  if (m.keys_ok && m.data_h.generation == m.keys_generation) {
    ++m.data_h.generation;
    Status status = m.commit_state();
    if (!status.ok()) {
      --m.data_h.generation;
      m.last = status;
      return;
    }
  }
  m.batch_start = {m.data_h, m.memo_h, m.log.mark()};
  m.batch = true;
  m.batch_error = {};
  m.batch_appended = false;
  m.pending.assign(m.trees.size(), {});
  m.keep_little_of_files(true);
  // A batch writes each changed page as it leaves: the changed pages kept since the last
  // checkpoint go out first. A cache kept larger outside the batch keeps its pages. A key
  // whose pages the file refuses is left to be rebuilt; the batch's records are saved all
  // the same.
  for (std::size_t k = 0; k < m.trees.size() && m.keys_ok; ++k) {
    PageCache& cache = m.trees[k]->cache();
    cache.set_dirty_limit(0);
    Status status = cache.set_capacity(std::max(cache.capacity(), kBatchCachePages));
    if (!status.ok()) m.invalidate_keys();
  }
}

void KeyedFile::commit_batch() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open || !m.batch) {
    m.last = Status::error(error::kInvalidRequest, "no batch is open");
    return;
  }
  // New slots were written in place; they must be on disk before the commit names them.
  Status status = m.batch_error;
  if (status.ok()) status = m.flush_tail(Store::data);
  if (status.ok() && m.has_memo()) status = m.flush_tail(Store::memo);
  // A failed sync may count slots of earlier saves as written though they never reached
  // the disk (see checkpoint): only the next open, from the log, writes them again.
  bool sync_failed = false;
  if (status.ok() && m.batch_appended) {
    FileStatus fs = m.data_file->sync();
    if (fs == FileStatus::ok && m.has_memo()) fs = m.memo_file->sync();
    sync_failed = fs != FileStatus::ok;
    if (sync_failed) status = file_error(fs, error::kIoError, "batch");
  }
  // The batch's entries are on disk before the commit entry follows them, so that a power
  // cut during the commit's sync can tear only the commit, never an entry it leads on from.
  if (status.ok() && m.log.end() != m.batch_start.log.end) {
    status = m.log.write_out();
    if (status.ok()) status = m.log.sync();
  }
  if (status.ok()) status = m.commit_state();
  if (!status.ok()) {
    // The commit's own error is the one to tell; a rollback that fails as well leaves
    // the file refusing writes until it is opened again.
    if (!m.rollback().ok() || sync_failed) m.failed = true;
    m.last = status;
    return;
  }
  m.durable_highest = m.data_h.highest;
  m.durable_memo_highest = m.memo_h.highest;
  // The changed old slots, in file order.
  std::vector<std::pair<std::uint64_t, std::size_t>> changed(m.overlay.begin(), m.overlay.end());
  std::sort(changed.begin(), changed.end());
  m.batch = false;
  for (const auto& [key, offset] : changed) {
    const Impl::Staged image{static_cast<Store>(key >> 32), static_cast<std::uint32_t>(key),
                             m.arena.data() + offset};
    if (!m.write_committed(image).ok()) status = Status::error(error::kSavedForNextStart);
  }
  m.overlay.clear();
  std::vector<std::uint8_t>().swap(m.arena);
  Status keys = m.settle_all();
  Status caches = m.restore_cache_sizes();
  if (keys.ok()) keys = caches;
  m.keep_little_of_files(false);
  // The batch is committed; a checkpoint that fails stops further saves, and the next open
  // applies the log (see checkpoint).
  if (status.ok() && m.log.end() >= m.checkpoint_log_bytes) static_cast<void>(m.checkpoint());
  // The records are saved either way: keys left behind to be rebuilt are told only when
  // nothing graver is.
  m.last = status.ok() ? keys : status;
}

void KeyedFile::rollback_batch() {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open || !m.batch) {
    m.last = Status::error(error::kInvalidRequest, "no batch is open");
    return;
  }
  m.last = m.rollback();
}

}  // namespace kithly::store
