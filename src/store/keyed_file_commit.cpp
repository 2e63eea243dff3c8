#include "store/keyed_file_state.h"

// Saves: the slot images of a save are committed to the redo log with one sync, then written
// in place; a checkpoint syncs the data and memo files and retires the log's entries.
namespace kithly::store {

using platform::FileStatus;

namespace {

// Held while a log entry is written, synced and, when that fails, taken back: readers beside
// the program read the log only outside it, so that they never take for committed an entry
// whose save failed. A reader waits for it no longer than a sync, and the program for a
// reader no longer than one read of the log. A file system without such locks leaves the
// save as it is, unguarded.
class LogEntryGuard {
 public:
  explicit LogEntryGuard(platform::File& log) : log_(log) {
    static_cast<void>(log_.record_lock(platform::LockKind::exclusive));
  }
  ~LogEntryGuard() { static_cast<void>(log_.record_unlock()); }
  LogEntryGuard(const LogEntryGuard&) = delete;
  LogEntryGuard& operator=(const LogEntryGuard&) = delete;

 private:
  platform::File& log_;
};

}  // namespace

// Makes the staged slot images a save. New slots past the last commit are written in
// place first: nothing reads them before the commit, and a full disk then stops the save
// before anything is committed.
Status KeyedFile::Impl::save(const Staged* staged, std::size_t count) {
  if (batch && !batch_error.ok()) return batch_error;
  for (std::size_t i = 0; i < count; ++i) {
    const Staged& s = staged[i];
    if (s.slot > durable(s.store)) {
      Status status =
          batch ? append_to_tail(s.store, s.slot, s.bytes) : write_slot(s.store, s.slot, s.bytes);
      if (!status.ok()) return status;
    }
  }
  LogMark mark = log.mark();
  if (batch) {
    bool logged = false;
    for (std::size_t i = 0; i < count; ++i) {
      const Staged& s = staged[i];
      if (s.slot > durable(s.store)) continue;
      log.add_image({s.store, s.slot, s.bytes, slot_size(s.store)});
      logged = true;
    }
    if (!logged) return {};
    log.finish_entry(state(), false);
    if (log.buffered() >= kBatchLogBuffer) {
      Status status = log.write_out();
      if (!status.ok()) {
        take_back(mark);
        batch_error = status;
        return status;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Staged& s = staged[i];
      if (s.slot > durable(s.store)) continue;
      auto key = (static_cast<std::uint64_t>(s.store) << 32) | s.slot;
      auto [it, added] = overlay.try_emplace(key, arena.size());
      if (added) arena.resize(arena.size() + slot_size(s.store));
      std::memcpy(arena.data() + it->second, s.bytes, slot_size(s.store));
    }
    return {};
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Staged& s = staged[i];
    log.add_image({s.store, s.slot, s.bytes, slot_size(s.store)});
  }
  log.finish_entry(state(), true);
  Status status;
  {
    const LogEntryGuard guard(*log_file);
    status = log.write_out();
    if (status.ok()) status = log.sync();
    if (!status.ok()) take_back(mark);
  }
  if (!status.ok()) return status;
  std::uint32_t old_durable = durable_highest;
  std::uint32_t old_memo_durable = durable_memo_highest;
  durable_highest = data_h.highest;
  durable_memo_highest = memo_h.highest;
  Status outcome;
  for (std::size_t i = 0; i < count; ++i) {
    const Staged& s = staged[i];
    if (s.slot > (s.store == Store::data ? old_durable : old_memo_durable)) continue;
    if (!write_committed(s).ok()) outcome = Status::error(error::kSavedForNextStart);
  }
  if (failed) return outcome;
  // The save is in the log already; a checkpoint that fails stops further saves, and the
  // next open applies the log.
  if (log.end() >= checkpoint_log_bytes) static_cast<void>(checkpoint());
  return {};
}

// The log holds the save from here on, so it has happened whatever the file does: a write
// that fails is tried once more from the same image, and an image the file still refuses
// is kept for reads until the next open applies it from the log.
Status KeyedFile::Impl::write_committed(const Staged& s) {
  Status status = failed ? Status::error(error::kIoError) : write_slot(s.store, s.slot, s.bytes);
  if (!status.ok() && !failed) status = write_slot(s.store, s.slot, s.bytes);
  if (!status.ok()) {
    failed = true;
    unwritten[slot_key(s.store, s.slot)].assign(s.bytes, s.bytes + slot_size(s.store));
  }
  return status;
}

// Makes the data and memo files hold everything the log does, then retires the log's
// entries by counting the checkpoint in the data header: entries of an earlier count are
// never read again, so the log starts over from its beginning.
Status KeyedFile::Impl::checkpoint() {
  if (log.empty()) return {};
  write_out_key_pages();
  // The slots must be on disk before the header that retires their log entries.
  FileStatus status = data_file->sync();
  if (status == FileStatus::ok && has_memo()) {
    StoreHeader memo_next = memo_h;
    ++memo_next.checkpoints;
    status = write_header(*memo_file, StoreKind::memo, memo_next);
    if (status == FileStatus::ok) memo_h = memo_next;
  }
  if (status != FileStatus::ok) {
    // A sync that failed may have counted its pages as written though they never reached
    // the disk, and the next one would answer ok without them: a checkpoint tried again
    // would retire the log over stale slots. The log stays as it is for the next open.
    failed = true;
    return file_error(status, error::kIoError, "checkpoint");
  }
  StoreHeader next = data_h;
  ++next.checkpoints;
  status = write_header(*data_file, StoreKind::data, next);
  if (status != FileStatus::ok) {
    // The new count may have reached the disk all the same, and with it retired every
    // entry of the old one: a save logged under the old count now could be lost.
    failed = true;
    return file_error(status, error::kIoError, "checkpoint");
  }
  data_h.checkpoints = next.checkpoints;
  data_h.copy = next.copy;
  Status tidied = log.restart(data_h.checkpoints);
  if (tidying.ok()) tidying = tidied;
  return {};
}

// The changed key pages kept since the last checkpoint, written without a sync: the key
// files are known stale after a crash whatever they hold. A key file that refuses them is
// left to be rebuilt, as a save's would be.
void KeyedFile::Impl::write_out_key_pages() {
  if (!keys_ok) return;
  for (auto& tree : trees) {
    Status status = tree->cache().flush_to_capacity();
    if (!status.ok()) {
      invalidate_keys();
      last = Status::error(error::kRebuildKeys, status.detail);
      return;
    }
  }
}

// Before key pages change, the data file must carry a generation the key files do not,
// so that keys caught half-written by a crash are known stale at the next open.
void KeyedFile::Impl::bump_generation_for_keys() {
  if (keys_ok && data_h.generation == keys_generation) ++data_h.generation;
}

// Commits the header values alone (a generation step).
Status KeyedFile::Impl::commit_state() {
  LogMark mark = log.mark();
  log.finish_entry(state(), true);
  const LogEntryGuard guard(*log_file);
  Status status = log.write_out();
  if (status.ok()) status = log.sync();
  if (!status.ok()) take_back(mark);
  return status;
}

// Takes back log entries that did not become durable. When even that fails they may yet
// reach the disk, so nothing more is written until the file is opened again.
void KeyedFile::Impl::take_back(const LogMark& mark) {
  if (!log.cut_back(mark).ok()) failed = true;
}

}  // namespace kithly::store
