#include <array>
#include <cstring>

#include "base/bytes.h"
#include "store/keyed_file_state.h"

// Positioning in a key and reading on from the position in either direction.
namespace kithly::store {

// The common checks of the key operations; false with the error set when they fail.
bool KeyedFile::Impl::key_usable(int key) {
  if (!open) {
    last = Status::error(error::kFileNotOpen);
    return false;
  }
  if (key < 1 || key > static_cast<int>(def.keys.size())) {
    last = Status::error(error::kInvalidKey);
    return false;
  }
  if (!keys_ok) {
    last = Status::error(error::kRebuildKeys);
    return false;
  }
  return true;
}

Status KeyedFile::Impl::find(std::size_t k, const Direction& d, std::uint8_t* out, bool& found) {
  found = false;
  Status settled = settle_for_read(k);
  if (!settled.ok()) return settled;
  KeyTree& tree = *trees[k];
  switch (d.bound) {
    case Bound::none:
      return {};
    case Bound::ge:
      return tree.seek_next(d.entry.data(), false, out, found);
    case Bound::gt:
      return tree.seek_next(d.entry.data(), true, out, found);
    case Bound::le:
      return tree.seek_prev(d.entry.data(), false, out, found);
    case Bound::lt:
      return tree.seek_prev(d.entry.data(), true, out, found);
    case Bound::at_or_last: {
      Status status = tree.seek_next(d.entry.data(), false, out, found);
      if (!status.ok() || found) return status;
      std::array<std::uint8_t, kMaxEntry> top;
      top.fill(0xFF);
      return tree.seek_prev(top.data(), false, out, found);
    }
  }
  return {};
}

void KeyedFile::Impl::set_bound(Direction& d, Bound bound, const std::uint8_t* entry,
                                std::size_t size) {
  d.bound = bound;
  std::memcpy(d.entry.data(), entry, size);
}

void KeyedFile::Impl::set_bound_fill(Direction& d, Bound bound, std::uint8_t fill) {
  d.bound = bound;
  d.entry.fill(fill);
}

void KeyedFile::Impl::read_on(bool ahead) {
  last = {};
  if (!open) {
    last = Status::error(error::kFileNotOpen);
    return;
  }
  if (position_key == 0) {
    last = Status::error(error::kRecordNotAvailable, "no position in a key");
    return;
  }
  if (!keys_ok) {
    last = Status::error(error::kRebuildKeys);
    return;
  }
  std::size_t k = static_cast<std::size_t>(position_key - 1);
  std::array<std::uint8_t, kMaxEntry> entry;
  bool found = false;
  Status status = find(k, ahead ? forward : backward, entry.data(), found);
  if (!ahead) reading_whole_key = false;
  if (status.ok() && !found) {
    // Past the end: a read the other way starts from this end.
    if (ahead) {
      set_bound_fill(backward, Bound::le, 0xFF);
    } else {
      set_bound_fill(forward, Bound::ge, 0x00);
    }
    if (reading_whole_key) let_go_of_read_pages();
    reading_whole_key = false;
    last_read = LastRead::none;
    last = Status::error(error::kRecordNotAvailable);
    return;
  }
  if (status.ok()) {
    prefetch_on(k, ahead);
    status = load(base::get_be32(entry.data() + layouts[k].value_size()), position_key - 1,
                  entry.data());
  }
  // A damaged record is reported, and the position moves past it so that the next read
  // goes on to the records after it.
  const bool damaged =
      status.code == error::kDataFileDamaged || status.code == error::kMemoFileDamaged;
  if (!status.ok() && !damaged) {
    if (status.code == error::kRebuildKeys) invalidate_keys();
    last = status;
    return;
  }
  std::size_t size = entry_size(k);
  set_bound(forward, Bound::gt, entry.data(), size);
  set_bound(backward, Bound::lt, entry.data(), size);
  std::memcpy(last_entry.data(), entry.data(), size);
  last_read = ahead ? LastRead::forward : LastRead::backward;
  last = status;
}

// Records read in key order lie anywhere in the data file: the slots of the next few are
// asked for while this one is read, so that their reads do not each wait on memory. Reading
// on the same way, the reads before asked for all but the furthest.
void KeyedFile::Impl::prefetch_on(std::size_t k, bool ahead) {
  std::array<std::uint32_t, kPrefetchRecords> records;
  const std::size_t n = trees[k]->records_beside_last_seek(ahead, records.size(), records.data());
  const bool reading_on = last_read == (ahead ? LastRead::forward : LastRead::backward);
  for (std::size_t i = reading_on && n > 0 ? n - 1 : 0; i < n; ++i) {
    if (records[i] == 0 || records[i] > data_h.highest) continue;
    data_file->prefetch(slot_offset(records[i], data_h.slot_size), data_h.slot_size);
  }
}

// A pass over a whole key has touched every record: the pages it brought in are let go
// rather than counted in the program's memory until the files close.
void KeyedFile::Impl::let_go_of_read_pages() {
  data_file->let_go_of_read_pages();
  if (memo_file) memo_file->let_go_of_read_pages();
  for (auto& file : key_files) {
    if (file) file->let_go_of_read_pages();
  }
}

bool KeyedFile::Impl::nothing_on(bool ahead) {
  if (!open || position_key == 0 || !keys_ok) return true;
  const std::size_t k = static_cast<std::size_t>(position_key - 1);
  const KeyTree::SeekPosition read_last = trees[k]->last_seek();
  std::array<std::uint8_t, kMaxEntry> entry;
  bool found = false;
  Status status = find(k, ahead ? forward : backward, entry.data(), found);
  // The look leaves the tree where the last read left it, so that the read after it goes
  // on from there without a descent.
  trees[k]->return_to(read_last);
  // A key that fails is not an end: the read that follows reports the error.
  return status.ok() && !found;
}

void KeyedFile::get_by_key(int key) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  std::uint8_t* probe = m.entry_a.data();
  m.buffer_entry(k, 0, probe);
  std::array<std::uint8_t, kMaxEntry> found_entry;
  bool found = false;
  Status status = m.settle_for_read(k);
  if (status.ok()) status = m.trees[k]->seek_next(probe, false, found_entry.data(), found);
  if (status.ok() &&
      (!found || std::memcmp(found_entry.data(), probe, m.layouts[k].value_size()) != 0)) {
    m.last = Status::error(error::kRecordNotFound);
    return;
  }
  if (status.ok())
    status = m.load(base::get_be32(found_entry.data() + m.layouts[k].value_size()), key - 1,
                    found_entry.data());
  if (status.code == error::kRebuildKeys) m.invalidate_keys();
  m.last = status;
}

void KeyedFile::set_start(int key) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  m.position_key = key;
  m.set_bound_fill(m.forward, Bound::ge, 0x00);
  m.set_bound_fill(m.backward, Bound::le, 0xFF);
  m.last_read = Impl::LastRead::none;
  m.reading_whole_key = true;
}

void KeyedFile::set_at(int key, std::uint32_t record_number) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.key_usable(key)) return;
  std::size_t k = static_cast<std::size_t>(key - 1);
  m.buffer_entry(k, record_number, m.entry_a.data());
  m.position_key = key;
  m.set_bound(m.forward, Bound::ge, m.entry_a.data(), m.entry_size(k));
  m.set_bound(m.backward, Bound::at_or_last, m.entry_a.data(), m.entry_size(k));
  m.last_read = Impl::LastRead::none;
  m.reading_whole_key = false;
}

void KeyedFile::next() {
  impl_->read_on(true);
}

void KeyedFile::previous() {
  impl_->read_on(false);
}

bool KeyedFile::eof() const {
  return impl_->nothing_on(true);
}

bool KeyedFile::bof() const {
  return impl_->nothing_on(false);
}

void KeyedFile::skip_back() {
  Impl& m = *impl_;
  m.last = {};
  if (m.position_key == 0) return;
  std::size_t size = m.entry_size(static_cast<std::size_t>(m.position_key - 1));
  if (m.last_read == Impl::LastRead::forward) {
    m.set_bound(m.forward, Bound::ge, m.last_entry.data(), size);
    m.set_bound(m.backward, Bound::lt, m.last_entry.data(), size);
  } else if (m.last_read == Impl::LastRead::backward) {
    m.set_bound(m.backward, Bound::le, m.last_entry.data(), size);
    m.set_bound(m.forward, Bound::gt, m.last_entry.data(), size);
  }
  m.last_read = Impl::LastRead::none;
}

}  // namespace kithly::store
