#include "store/committed_read.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "store/committed_pass.h"
#include "store/keyed_file.h"
#include "store/store_format.h"

namespace kithly::store {

namespace {

// Checkpoints come at most once per few megabytes of saves, so a pass seldom has to be made
// again; a file that keeps changing under every pass is reported rather than read forever.
constexpr int kMostPasses = 64;

Status settled_pass(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                    int key, std::uint64_t kept_bytes, CommittedOrder& order, int& passes) {
  Status unsettled;
  while (passes < kMostPasses) {
    ++passes;
    bool settled = false;
    Status status =
        committed_pass(files, directory, def, key, kept_bytes, order, settled, unsettled);
    if (!status.ok() || settled) return status;
  }
  return unsettled;
}

// The entries of the first `count` records to hand on, taken together.
std::uint32_t digest_of(const CommittedOrder& order, std::size_t count) {
  std::uint32_t digest = 0;
  for (std::size_t i = 0; i < count && i < order.order.size(); ++i)
    digest = base::crc32c(order.entry(i), order.entry_size, digest);
  return digest;
}

// Hands on the records from `handed` on, each read again and matched with its fingerprint;
// stops early with `moved` set at the first that a save changed since the pass.
Status hand_on(const CommittedOrder& order, std::span<std::uint8_t> record, std::span<char> memo,
               const std::function<void(std::uint32_t)>& take, std::size_t& handed,
               std::uint32_t& digest, bool& moved) {
  moved = false;
  std::vector<std::uint8_t> data_buffer, memo_buffer;
  const std::uint32_t data_size = order.slot_size[0];
  const std::uint32_t memo_size = order.slot_size[1];
  for (; handed < order.order.size(); ++handed) {
    const std::uint8_t* entry = order.entry(handed);
    const std::uint32_t n = order.record_of(entry);
    const std::uint8_t* data = nullptr;
    bool data_reread = false;
    Status status = order.slot(Store::data, n, data_buffer, data, data_reread);
    if (!status.ok()) return status;
    // Images and kept bytes are the pass's own; only a slot read again may have changed.
    moved = data == nullptr || (data_reread && !slot_valid(data, data_size));
    const std::uint32_t link = moved ? 0 : slot_link(data);
    const std::uint8_t* text = nullptr;
    bool text_reread = false;
    if (link != 0) {
      status = order.slot(Store::memo, link, memo_buffer, text, text_reread);
      if (!status.ok()) return status;
      moved = text == nullptr || (text_reread && !slot_valid(text, memo_size));
    }
    if (moved || ((data_reread || text_reread) &&
                  record_fingerprint(base::get_u32(data), text ? base::get_u32(text) : 0) !=
                      order.fingerprint_of(entry))) {
      moved = true;
      return {};
    }
    std::memcpy(record.data(), slot_payload(data),
                std::min<std::size_t>(record.size(), data_size - kSlotOverhead));
    if (text != nullptr)
      std::memcpy(memo.data(), slot_payload(text),
                  std::min<std::size_t>(memo.size(), memo_size - kSlotOverhead));
    else
      std::fill(memo.begin(), memo.end(), ' ');
    take(n);
    digest = base::crc32c(entry, order.entry_size, digest);
  }
  return {};
}

}  // namespace

std::string missing_records(const std::string& file, const CommittedFindings& found) {
  const std::string first = std::to_string(found.first_missing);
  return (found.first_missing == found.last_missing
              ? "record " + first + " is"
              : "records " + first + " to " + std::to_string(found.last_missing) + " are") +
         " missing: " + file + " is cut short";
}

Status read_committed(platform::FileSystem& files, const std::string& directory, const FileDef& def,
                      int key, std::span<std::uint8_t> record, std::span<char> memo,
                      const std::function<void(std::uint32_t)>& take, CommittedFindings& found,
                      std::uint64_t kept_bytes) {
  CommittedOrder order;
  std::size_t handed = 0;
  std::uint32_t digest = 0;
  int passes = 0;
  while (true) {
    Status status = settled_pass(files, directory, def, key, kept_bytes, order, passes);
    if (!status.ok()) return status;
    // The records handed on cannot be taken back: the new pass may go on only when it
    // begins with them, unchanged and in the same order.
    if (handed > 0 && (order.order.size() < handed || digest_of(order, handed) != digest))
      return Status::error(error::kIoError, def.name + " changed while it was read, in records " +
                                                "already handed on; read it again");
    bool moved = false;
    status = hand_on(order, record, memo, take, handed, digest, moved);
    if (!status.ok()) return status;
    if (!moved) break;
  }
  found = std::move(order.found);
  found.records = static_cast<std::uint32_t>(handed);
  return {};
}

}  // namespace kithly::store
