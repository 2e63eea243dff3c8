#include "store/store_format.h"

#include <cstring>

#include "base/bytes.h"
#include "base/crc32c.h"

namespace kithly::store {
namespace {

constexpr char kDataMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'D', 'B'};
constexpr char kMemoMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'M', 'O'};
constexpr std::size_t kHeaderUsed = 60;  // bytes covered by the header checksum

const char* magic_of(StoreKind kind) {
  return kind == StoreKind::data ? kDataMagic : kMemoMagic;
}

// Cuts at the last dot only: "MY.NAMES.DAT" gives "MY.NAMES", and a name without a dot stays
// whole.
std::string stem_of(const std::string& data_name) {
  std::size_t dot = data_name.rfind('.');
  return dot == std::string::npos ? data_name : data_name.substr(0, dot);
}

}  // namespace

void encode_header_copy(StoreKind kind, const StoreHeader& h, std::uint8_t* out) {
  std::memset(out, 0, kHeaderCopySize);
  std::memcpy(out, magic_of(kind), 8);
  base::put_u32(out + 8, kFormatVersion);
  base::put_u32(out + 12, kStoreHeaderSize);
  base::put_u32(out + 16, h.slot_size);
  base::put_u32(out + 20, h.payload_size);
  base::put_u32(out + 24, h.memo_size);
  base::put_u32(out + 28, h.checkpoints);
  base::put_u64(out + 32, h.identity);
  base::put_u64(out + 40, h.generation);
  base::put_u32(out + 48, h.highest);
  base::put_u32(out + 52, h.count);
  base::put_u32(out + 56, h.free_head);
  base::put_u32(out + kHeaderUsed, base::crc32c(out, kHeaderUsed));
}

void encode_header(StoreKind kind, const StoreHeader& h, std::uint8_t* out) {
  std::memset(out, 0, kStoreHeaderSize);
  for (std::uint8_t copy : {0, 1}) encode_header_copy(kind, h, out + header_copy_offset(copy));
}

namespace {

constexpr std::uint32_t kFirstVersion = 1;

std::uint32_t version_of(const std::uint8_t* copy) {
  return base::get_u32(copy + 8);
}

// One copy: whole, with `why` when not. Only copy 0 can be of version 1.
bool decode_copy(StoreKind kind, const std::uint8_t* in, std::uint8_t copy, StoreHeader& h,
                 std::string& why) {
  if (std::memcmp(in, magic_of(kind), 8) != 0) {
    why = "not a file of this kind (wrong identification)";
    return false;
  }
  if (base::get_u32(in + kHeaderUsed) != base::crc32c(in, kHeaderUsed)) {
    why = "header checksum mismatch";
    return false;
  }
  const std::uint32_t version = version_of(in);
  if (version > kFormatVersion || version < (copy == 0 ? kFirstVersion : kFormatVersion) ||
      base::get_u32(in + 12) != kStoreHeaderSize) {
    why = "unknown format version " + std::to_string(version);
    return false;
  }
  h.slot_size = base::get_u32(in + 16);
  h.payload_size = base::get_u32(in + 20);
  h.memo_size = base::get_u32(in + 24);
  h.checkpoints = base::get_u32(in + 28);
  h.identity = base::get_u64(in + 32);
  h.generation = base::get_u64(in + 40);
  h.highest = base::get_u32(in + 48);
  h.count = base::get_u32(in + 52);
  h.free_head = base::get_u32(in + 56);
  h.copy = copy;
  h.upgrade_due = version < kFormatVersion;
  if (h.slot_size != h.payload_size + kSlotOverhead || h.count > h.highest ||
      h.free_head > h.highest) {
    why = "header values out of range";
    return false;
  }
  return true;
}

bool same_file(const StoreHeader& a, const StoreHeader& b) {
  return a.slot_size == b.slot_size && a.payload_size == b.payload_size &&
         a.memo_size == b.memo_size && a.identity == b.identity;
}

}  // namespace

HeaderRead decode_header(StoreKind kind, const std::uint8_t* in, StoreHeader& h, std::string& why) {
  // The version is judged first: a later one may lay out everything after it otherwise.
  for (std::uint8_t copy : {0, 1}) {
    const std::uint8_t* at = in + header_copy_offset(copy);
    if (std::memcmp(at, magic_of(kind), 8) == 0 && version_of(at) > kFormatVersion) {
      why = "format version " + std::to_string(version_of(at)) +
            ", newer than this KITHLY reads (" + std::to_string(kFormatVersion) + ")";
      return HeaderRead::newer_version;
    }
  }
  StoreHeader copies[2];
  bool whole[2];
  std::string why_not[2];
  for (std::uint8_t copy : {0, 1})
    whole[copy] =
        decode_copy(kind, in + header_copy_offset(copy), copy, copies[copy], why_not[copy]);
  if (!whole[0] && !whole[1]) {
    why = why_not[0];
    return HeaderRead::damaged;
  }
  if (whole[0] && whole[1] && !same_file(copies[0], copies[1])) {
    why = "the two copies of the header are of different files";
    return HeaderRead::damaged;
  }
  // Counts wrap: the newer is the one a little ahead of the other.
  const bool second =
      !whole[0] ||
      (whole[1] && static_cast<std::int32_t>(copies[1].checkpoints - copies[0].checkpoints) > 0);
  h = copies[second ? 1 : 0];
  // A file of version 1, or one caught in its upgrade with a copy of each version.
  h.upgrade_due = whole[0] && copies[0].upgrade_due;
  return HeaderRead::whole;
}

// `slot_size` must be at least kSlotOverhead, or the payload size wraps round to a huge number. A
// null `payload` writes zeros.
void encode_slot(SlotState state, std::uint32_t link, const std::uint8_t* payload,
                 std::uint32_t slot_size, std::uint8_t* out) {
  out[4] = static_cast<std::uint8_t>(state);
  out[5] = out[6] = out[7] = 0;
  base::put_u32(out + 8, link);
  std::size_t payload_size = slot_size - kSlotOverhead;
  if (payload != nullptr) {
    std::memcpy(out + kSlotOverhead, payload, payload_size);
  } else {
    std::memset(out + kSlotOverhead, 0, payload_size);
  }
  base::put_u32(out, base::crc32c(out + 4, slot_size - 4));
}

// A slot of nothing but zeros is refused whatever its checksum, because state 0 is neither live
// nor free.
bool slot_valid(const std::uint8_t* slot, std::uint32_t slot_size) {
  if (base::get_u32(slot) != base::crc32c(slot + 4, slot_size - 4)) return false;
  return slot[4] == static_cast<std::uint8_t>(SlotState::live) ||
         slot[4] == static_cast<std::uint8_t>(SlotState::free);
}

std::uint32_t slot_link(const std::uint8_t* slot) {
  return base::get_u32(slot + 8);
}

// Key 35 gives ".K0Z" and key 37 gives ".K11". Keys 0 to 1295 get names of their own; 1296 comes
// round to ".K00" again. A negative key would index outside the digits.
std::string key_file_name(const std::string& data_name, int key) {
  constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string ext = ".K";
  ext += kDigits[(key / 36) % 36];
  ext += kDigits[key % 36];
  return stem_of(data_name) + ext;
}

std::string memo_file_name(const std::string& data_name) {
  return stem_of(data_name) + ".MEM";
}
std::string log_file_name(const std::string& data_name) {
  return stem_of(data_name) + ".JNL";
}
std::string sort_file_name(const std::string& data_name) {
  return stem_of(data_name) + ".SRT";
}

}  // namespace kithly::store
