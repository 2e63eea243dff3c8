#include "store/keyed_file.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "store/keyed_file_state.h"

// The keyed file's face: its state and errors, and reading and saving records by number.
namespace kithly::store {
namespace {

// Every byte equals the first when the bytes equal themselves shifted by one.
bool all_bytes(const std::uint8_t* p, std::size_t n, std::uint8_t value) {
  // An empty range counts as a match. For n = 1 the comparison covers no bytes and the first test
  // decides.
  return n == 0 || (p[0] == value && std::memcmp(p, p + 1, n - 1) == 0);
}

}  // namespace

KeyedFile::KeyedFile(const FileDef& def, std::span<std::uint8_t> record, std::span<char> memo,
                     platform::FileSystem& files, std::string directory)
    : impl_(std::make_unique<Impl>(def, record, memo, files, std::move(directory))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
KeyedFile::~KeyedFile() {
  close();
}

const FileDef& KeyedFile::def() const {
  return impl_->def;
}
const std::string& KeyedFile::name() const {
  return impl_->def.name;
}
bool KeyedFile::is_open() const {
  return impl_->open;
}
int KeyedFile::error_code() const {
  return impl_->last.code;
}
std::string KeyedFile::error_text() const {
  return error_text_of(impl_->last.code, impl_->last.detail);
}
std::string KeyedFile::error_detail() const {
  return impl_->last.detail;
}
std::uint32_t KeyedFile::pointer() const {
  return impl_->current;
}
std::uint32_t KeyedFile::highest_record_number() const {
  return impl_->data_h.highest;
}
std::uint32_t KeyedFile::record_count() const {
  return impl_->data_h.count;
}

void KeyedFile::set_memo_reads(bool on) {
  impl_->memo_reads = on;
}

void KeyedFile::set_sort_bytes(std::size_t bytes) {
  impl_->sort_bytes = bytes;
}

void KeyedFile::set_checkpoint_log_bytes(std::uint64_t bytes) {
  impl_->checkpoint_log_bytes = bytes;
}

// A failed read leaves the current record and the caller's buffers as they were, since load()
// changes them only after its last check.
void KeyedFile::get(std::uint32_t record_number) {
  Impl& m = *impl_;
  m.last = {};
  if (!m.open) {
    m.last = Status::error(error::kFileNotOpen);
    return;
  }
  if (record_number == 0) {
    m.current = 0;
    return;
  }
  m.last = m.load(record_number, -1, nullptr);
}

void KeyedFile::add() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  // Taken before any slot is allocated, so that putting the copies back also gives up the slot
  // numbers handed out below.
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t n = 0;
  std::uint32_t memo_slot = 0;
  Status status = m.allocate(Store::data, n);
  // A blank memo takes no slot and leaves the link 0. Otherwise both numbers must be known before
  // encoding: record 12 with memo slot 5 gets link 5 in its data slot and 12 in its memo slot.
  if (status.ok() && !m.memo_blank()) {
    status = m.allocate(Store::memo, memo_slot);
    if (status.ok()) {
      encode_slot(SlotState::live, n, reinterpret_cast<const std::uint8_t*>(m.memo.data()),
                  m.memo_h.slot_size, m.new_memo.data());
      staged[count++] = {Store::memo, memo_slot, m.new_memo.data()};
    }
  }
  if (status.ok()) {
    encode_slot(SlotState::live, memo_slot, m.record.data(), m.data_h.slot_size, m.new_slot.data());
    staged[count++] = {Store::data, n, m.new_slot.data()};
    m.bump_generation_for_keys();
    status = m.save(staged, count);
  }
  // A save that waits for the next start counts as done: the headers stay changed and the keys are
  // updated, and the code is still reported at the end.
  if (!status.ok() && status.code != error::kSavedForNextStart) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.current = n;
  m.memo_in_buffer = true;
  m.update_keys(n, nullptr, m.record.data());
  // Assigned only when there is something to report, so that a plain success does not wipe out
  // what last holds by now.
  if (!status.ok()) m.last = status;
}

void KeyedFile::put() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  std::uint32_t n = m.current;
  // Read afresh because old_slot may hold another record after a failed get(). The memo link and
  // the old key values are taken from it.
  Status status = m.read_current_slot();
  if (!status.ok()) {
    m.last = status;
    return;
  }
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t old_link = m.has_memo() ? slot_link(m.old_slot.data()) : 0;
  std::uint32_t link = 0;
  bool blank = m.memo_blank();
  // The memo buffer does not belong to this record when it was read with memo reads off, so the
  // stored memo is kept by carrying its link over.
  if (!m.memo_in_buffer) {
    link = old_link;
  } else if (!blank) {
    // An existing memo slot is written over in place; a new one is allocated only when the record
    // had none.
    link = old_link;
    if (link == 0) status = m.allocate(Store::memo, link);
    if (status.ok()) {
      encode_slot(SlotState::live, n, reinterpret_cast<const std::uint8_t*>(m.memo.data()),
                  m.memo_h.slot_size, m.new_memo.data());
      staged[count++] = {Store::memo, link, m.new_memo.data()};
    }
  } else if (old_link != 0) {
    // The memo has become blank: with old link 7, slot 7 is released and the data slot is written
    // with link 0.
    m.release(Store::memo, old_link, m.new_memo.data());
    staged[count++] = {Store::memo, old_link, m.new_memo.data()};
  }
  if (status.ok()) {
    encode_slot(SlotState::live, link, m.record.data(), m.data_h.slot_size, m.new_slot.data());
    staged[count++] = {Store::data, n, m.new_slot.data()};
    m.bump_generation_for_keys();
    status = m.save(staged, count);
  }
  if (!status.ok() && status.code != error::kSavedForNextStart) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.update_keys(n, slot_payload(m.old_slot.data()), m.record.data());
  if (!status.ok()) m.last = status;
}

void KeyedFile::remove() {
  Impl& m = *impl_;
  if (!m.writable()) return;
  std::uint32_t n = m.current;
  Status status = m.read_current_slot();
  if (!status.ok()) {
    m.last = status;
    return;
  }
  StoreHeader data_before = m.data_h;
  StoreHeader memo_before = m.memo_h;
  Impl::Staged staged[2];
  std::size_t count = 0;
  std::uint32_t link = m.has_memo() ? slot_link(m.old_slot.data()) : 0;
  if (link != 0) {
    m.release(Store::memo, link, m.new_memo.data());
    staged[count++] = {Store::memo, link, m.new_memo.data()};
  }
  // Both releases go into the same save, so the record and its memo are removed together.
  m.release(Store::data, n, m.new_slot.data());
  staged[count++] = {Store::data, n, m.new_slot.data()};
  m.bump_generation_for_keys();
  status = m.save(staged, count);
  if (!status.ok() && status.code != error::kSavedForNextStart) {
    m.data_h = data_before;
    m.memo_h = memo_before;
    m.last = status;
    return;
  }
  m.current = 0;
  // A null new payload means that the record has no key values any more; add() passes null for the
  // old one in the same way.
  m.update_keys(n, slot_payload(m.old_slot.data()), nullptr);
  if (!status.ok()) m.last = status;
}

void KeyedFile::clear_blank() {
  impl_->clear_to(' ', 0, 0);
}

void KeyedFile::clear_lowest() {
  impl_->clear_to(0x00, base::kLowestShort, base::kLowestLong);
}

void KeyedFile::clear_highest() {
  impl_->clear_to(0xFF, base::kHighestShort, base::kHighestLong);
}

// Reads slot `n` into the buffers; `via_key` >= 0 names the key whose entry led here.
Status KeyedFile::Impl::load(std::uint32_t n, int via_key, const std::uint8_t* value) {
  // The same finding has two meanings: asked for by number, the record just does not exist;
  // reached through a key, the key file is out of step and must be rebuilt.
  if (n == 0 || n > data_h.highest) {
    return via_key >= 0 ? Status::error(error::kRebuildKeys, "key entry of no record")
                        : Status::error(error::kRecordNotFound);
  }
  Status status = read_slot(Store::data, n, old_slot.data());
  if (!status.ok()) return status;
  if (slot_state(old_slot.data()) != SlotState::live) {
    return via_key >= 0 ? Status::error(error::kRebuildKeys, "key entry of a deleted record")
                        : Status::error(error::kRecordNotFound);
  }
  const std::uint8_t* payload = slot_payload(old_slot.data());
  if (via_key >= 0) {
    // The key value is worked out again from the record and compared with the entry that led here.
    // A record that yields no value for this key should have had no entry.
    bool has = layouts[via_key].make_value(payload, entry_b.data());
    if (!has || std::memcmp(entry_b.data(), value, layouts[via_key].value_size()) != 0)
      return Status::error(error::kRebuildKeys, "key entry does not match its record");
  }
  std::uint32_t link = slot_link(old_slot.data());
  const bool with_memo = has_memo() && memo_reads;
  if (with_memo && link != 0) {
    if (link > memo_h.highest)
      return Status::error(error::kMemoFileDamaged, "memo link out of range");
    status = read_slot(Store::memo, link, old_memo.data());
    if (!status.ok()) return status;
    // The link back must name this very record, or another record's memo would be shown.
    if (slot_state(old_memo.data()) != SlotState::live || slot_link(old_memo.data()) != n)
      return Status::error(error::kMemoFileDamaged, "memo does not belong to its record");
  }
  // The caller's buffers are first touched here, after all checks have passed.
  std::memcpy(record.data(), payload, def.record_size);
  // False only for a file with memos read while memo reads are off; put() then leaves the stored
  // memo alone.
  memo_in_buffer = with_memo || !has_memo();
  if (with_memo) {
    if (link != 0) {
      std::memcpy(memo.data(), slot_payload(old_memo.data()), def.memo_size);
    } else {
      std::fill(memo.begin(), memo.end(), ' ');
    }
  }
  current = n;
  return {};
}

// Reads the current record's slot into old_slot; 33 when there is no live current record.
Status KeyedFile::Impl::read_current_slot() {
  if (current == 0 || current > data_h.highest)
    return Status::error(error::kRecordNotAvailable, "no current record");
  Status status = read_slot(Store::data, current, old_slot.data());
  if (status.ok() && slot_state(old_slot.data()) != SlotState::live)
    status = Status::error(error::kRecordNotAvailable, "the current record is deleted");
  return status;
}

bool KeyedFile::Impl::memo_blank() const {
  // A file without memos counts as blank, which keeps add() and put() from allocating a memo slot.
  return !has_memo() ||
         all_bytes(reinterpret_cast<const std::uint8_t*>(memo.data()), memo.size(), ' ');
}

bool KeyedFile::Impl::writable() {
  last = {};
  if (!open) {
    last = Status::error(error::kFileNotOpen);
    return false;
  }
  // Once set, this refuses every add, put and remove while reads by number go on.
  if (failed) {
    last = Status::error(error::kIoError, "an earlier write failed; reopen the file");
    return false;
  }
  return true;
}

void KeyedFile::Impl::clear_to(std::uint8_t text, std::int16_t short_value,
                               std::int32_t long_value) {
  // Fills the whole record first, so that bytes outside the fields are set too; the numeric fields
  // are then written over.
  std::fill(record.begin(), record.end(), text);
  for (const FieldDef& field : def.fields) {
    std::uint8_t* p = record.data() + field.offset;
    switch (field.type) {
      case base::FieldType::text:
        std::memset(p, text, field.width);
        break;
      case base::FieldType::short_int:
        // The cast keeps the bit pattern: -32767 is stored as 0x8001.
        base::put_u16(p, static_cast<std::uint16_t>(short_value));
        break;
      case base::FieldType::long_int:
        base::put_u32(p, static_cast<std::uint32_t>(long_value));
        break;
    }
  }
  std::fill(memo.begin(), memo.end(), static_cast<char>(text));
  // The cleared memo now counts as the record's own: clear_blank() followed by put() releases a
  // memo the record had.
  memo_in_buffer = true;
}

}  // namespace kithly::store
