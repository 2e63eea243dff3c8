#include <cstring>
#include <string>

#include "store/keyed_file_state.h"

// The slot store: reading and writing the fixed-length slots of the data and memo files,
// and taking and freeing slots through the free list.
namespace kithly::store {

using platform::FileStatus;

Status KeyedFile::Impl::read_slot(Store s, std::uint32_t n, std::uint8_t* out) {
  std::uint32_t size = slot_size(s);
  std::uint64_t offset = slot_offset(n, size);
  // Looked at outside a batch too, since the file's own copy of such a slot is out of date.
  if (!unwritten.empty()) {
    auto it = unwritten.find(slot_key(s, n));
    if (it != unwritten.end()) {
      std::memcpy(out, it->second.data(), size);
      return {};
    }
  }
  if (batch) {
    auto it = overlay.find((static_cast<std::uint64_t>(s) << 32) | n);
    if (it != overlay.end()) {
      std::memcpy(out, arena.data() + it->second, size);
      return {};
    }
    const Tail& tail = tails[static_cast<std::size_t>(s)];
    // The slot must lie wholly in the tail. With a tail of 300 bytes from offset 1000, a 100-byte
    // slot at 1200 is copied from byte 200, while one at 1300 is read from the file.
    if (offset >= tail.start && offset + size <= tail.start + tail.bytes.size()) {
      std::memcpy(out, tail.bytes.data() + (offset - tail.start), size);
      return {};
    }
  }
  std::size_t got = 0;
  FileStatus status = store_file(s).read(offset, {out, size}, got);
  if (status != FileStatus::ok) return file_error(status, error::kIoError, "reading a slot");
  // Only slots from the file are checked; images held in memory are copied as they are.
  if (got != size || !slot_valid(out, size))
    return Status::error(damaged_code(s), std::string(s == Store::data ? "record" : "memo") +
                                              " slot " + std::to_string(n) + " is damaged");
  return {};
}

Status KeyedFile::Impl::write_slot(Store s, std::uint32_t n, const std::uint8_t* image) {
  std::uint32_t size = slot_size(s);
  FileStatus status = store_file(s).write(slot_offset(n, size), {image, size});
  if (status != FileStatus::ok) return file_error(status, error::kIoError, "writing a slot");
  return {};
}

// Takes a slot for a new record or memo: the first free one, else a new one at the end.
Status KeyedFile::Impl::allocate(Store s, std::uint32_t& n) {
  StoreHeader& h = s == Store::data ? data_h : memo_h;
  Status status;
  if (h.free_head != 0) status = read_slot(s, h.free_head, probe.data());
  if (!status.ok() && status.code != damaged_code(s)) return status;
  if (h.free_head != 0 && status.ok()) {
    if (slot_state(probe.data()) != SlotState::free)
      return Status::error(damaged_code(s), "free list reaches a slot in use");
    n = h.free_head;
    h.free_head = slot_link(probe.data());
  } else {
    // A free slot that a cut or a tear took is left as it was, and the list with it: the
    // new slot goes after the last, so no slot of a record that may be mended is reused.
    n = ++h.highest;
  }
  ++h.count;
  return {};
}

void KeyedFile::Impl::release(Store s, std::uint32_t n, std::uint8_t* image) {
  StoreHeader& h = s == Store::data ? data_h : memo_h;
  // The image takes the old head as its link, so it is encoded before the head moves. With head 4,
  // freeing slot 7 links 7 to 4 and makes 7 the head, the next slot to be taken.
  encode_slot(SlotState::free, h.free_head, nullptr, h.slot_size, image);
  h.free_head = n;
  --h.count;
}

}  // namespace kithly::store
