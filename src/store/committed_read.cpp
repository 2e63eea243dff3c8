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

// The entries of the first `count` records to hand on, taken together.
std::uint32_t digest_of(const CommittedOrder& order, std::size_t count) {
  std::uint32_t digest = 0;
  for (std::size_t i = 0; i < count && i < order.count; ++i)
    digest = base::crc32c(order.entry(i), order.entry_size, digest);
  return digest;
}

// How many records ahead of the one handed on are fetched.
constexpr std::size_t kReadAhead = 16;

// Hands on the records from `handed` on, each read again and matched with its fingerprint;
// stops early with `moved` set at the first that a save changed since the pass.
Status hand_on(const CommittedOrder& order, std::span<std::uint8_t> record, std::span<char> memo,
               const std::function<void(std::uint32_t)>& take, std::size_t& handed,
               std::uint32_t& digest, bool& moved) {
  moved = false;
  SlotBuffers buffers;
  for (; handed < order.count; ++handed) {
    // Slots read again lie anywhere in their files: the memory fetches a few at a time.
    if (handed + kReadAhead < order.count) order.prefetch(order.entry(handed + kReadAhead));
    const std::uint8_t* entry = order.entry(handed);
    Status status = read_entry(order, entry, record, memo, buffers, moved);
    if (!status.ok() || moved) return status;
    take(order.record_of(entry));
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
                      std::uint64_t kept_bytes, const CommittedFilter& wanted) {
  CommittedOrder order;
  std::size_t handed = 0;
  std::uint32_t digest = 0;
  int passes = 0;
  while (true) {
    Status status =
        settled_committed_pass(files, directory, def, key, kept_bytes, wanted, order, passes);
    if (!status.ok()) return status;
    // The records handed on cannot be taken back: the new pass may go on only when it
    // begins with them, unchanged and in the same order.
    if (handed > 0 && (order.count < handed || digest_of(order, handed) != digest))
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
