#include "store/slot_scan.h"

#include <algorithm>

#include "base/bytes.h"
#include "store/keyed_file.h"
#include "store/store_format.h"

namespace kithly::store {

using platform::FileStatus;

namespace {

// Slots are read about this many bytes at a time.
constexpr std::size_t kChunkBytes = 1 << 20;

// Calls `each(n, slot)` for slots 1..highest of the source, the committed image standing in
// for the slot it names; `slot` is null for a slot past the end of the file.
template <typename Each>
Status for_each_slot(const SlotSource& source, Store store, const LoggedSlots& logged, Each each) {
  const std::uint32_t size = source.slot_size;
  const std::uint32_t per_chunk = std::max<std::uint32_t>(1, kChunkBytes / size);
  std::vector<std::uint8_t> chunk;
  if (source.keep == nullptr)
    chunk.resize(std::size_t{std::min(per_chunk, std::max<std::uint32_t>(1, source.highest))} *
                 size);
  // A file cut short holds nothing past the first read that comes short.
  bool ended = false;
  for (std::uint64_t first = 1; first <= source.highest; first += per_chunk) {
    const auto count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(per_chunk, source.highest - first + 1));
    const std::size_t bytes = std::size_t{count} * size;
    std::uint8_t* into =
        source.keep != nullptr ? source.keep->bytes.get() + source.keep->size : chunk.data();
    std::size_t got = 0;
    if (!ended) {
      FileStatus fs = source.file->read(slot_offset(static_cast<std::uint32_t>(first), size),
                                        {into, bytes}, got);
      if (fs != FileStatus::ok) return Status::error(code_for(fs, error::kIoError), "reading");
      if (source.keep != nullptr) source.keep->size += got;
      ended = got < bytes;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto n = static_cast<std::uint32_t>(first + i);
      const std::uint8_t* slot =
          std::size_t{i + 1} * size <= got ? into + std::size_t{i} * size : nullptr;
      if (!logged.empty()) {
        auto it = logged.find(logged_key(store, n));
        if (it != logged.end()) slot = it->second.data();
      }
      each(n, slot);
    }
  }
  return {};
}

void count_missing(std::uint32_t n, std::uint32_t& first, std::uint32_t& last) {
  if (first == 0) first = n;
  last = n;
}

enum class MemoState : std::uint8_t { none, live, claimed };

}  // namespace

Status scan_slots(const SlotSource& data, const SlotSource& memo, const LoggedSlots& logged,
                  const std::function<void(const ScannedSlot&)>& each_memo,
                  const std::function<void(const ScannedSlot&)>& each_record, SlotFindings& found) {
  found = SlotFindings{};
  const std::uint32_t memo_slots = memo.file != nullptr ? memo.highest : 0;
  std::vector<std::uint32_t> owner(std::size_t{memo_slots} + 1, 0);
  std::vector<std::uint32_t> crc(std::size_t{memo_slots} + 1, 0);
  std::vector<MemoState> state(std::size_t{memo_slots} + 1, MemoState::none);
  Status status;
  if (memo.file != nullptr)
    status = for_each_slot(memo, Store::memo, logged, [&](std::uint32_t n, const std::uint8_t* s) {
      if (s == nullptr) return count_missing(n, found.first_missing_memo, found.last_missing_memo);
      ScannedSlot seen{n, s, slot_valid(s, memo.slot_size)};
      if (!seen.sound) {
        found.bad_memos.push_back(n);
      } else if (slot_state(s) == SlotState::live) {
        owner[n] = slot_link(s);
        crc[n] = base::get_u32(s);
        state[n] = MemoState::live;
      }
      if (each_memo) each_memo(seen);
    });
  if (!status.ok()) return status;
  status = for_each_slot(data, Store::data, logged, [&](std::uint32_t n, const std::uint8_t* s) {
    if (s == nullptr) return count_missing(n, found.first_missing, found.last_missing);
    ScannedSlot seen{n, s, slot_valid(s, data.slot_size)};
    if (seen.sound && slot_state(s) == SlotState::live) {
      const std::uint32_t link = slot_link(s);
      seen.whole =
          link == 0 || (link < state.size() && state[link] != MemoState::none && owner[link] == n);
      if (seen.whole && link != 0) {
        state[link] = MemoState::claimed;
        seen.memo_crc = crc[link];
      }
      if (seen.whole) ++found.records;
    }
    if (!seen.sound || (slot_state(s) == SlotState::live && !seen.whole))
      found.damaged.push_back(n);
    if (each_record) each_record(seen);
  });
  if (!status.ok()) return status;
  for (std::size_t m = 1; m < state.size(); ++m)
    if (state[m] == MemoState::live) found.stray_memos.push_back(static_cast<std::uint32_t>(m));
  return {};
}

}  // namespace kithly::store
