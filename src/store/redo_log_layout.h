#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "store/redo_log.h"

// Where the fields of the redo log lie, as docs/file-format.md lays them out; shared by its
// writer and its reader only.
namespace kithly::store::redo_layout {

inline constexpr char kMagic[8] = {'K', 'I', 'T', 'H', 'L', 'Y', 'J', 'N'};
inline constexpr std::uint32_t kVersion = 2;
// Version 1: read, never written.
inline constexpr std::uint32_t kAppendedVersion = 1;
inline constexpr std::uint32_t kEntryMagic = 0x52544E45;  // "ENTR"
inline constexpr std::size_t kEntryHead = 64;
inline constexpr std::size_t kAppendedEntryHead = 56;
inline constexpr std::size_t kImageHead = 8;
inline constexpr std::uint32_t kCommit = 1;

inline constexpr std::size_t kLengthAt = 4;
inline constexpr std::size_t kSeqAt = 8;
inline constexpr std::size_t kFlagsAt = 16;
inline constexpr std::size_t kCountAt = 20;
inline constexpr std::size_t kStateAt = 24;
inline constexpr std::size_t kRoundAt = 56;
inline constexpr std::size_t kLinkAt = 60;

inline void put_state(std::uint8_t* p, const LogState& s) {
  base::put_u64(p, s.generation);
  base::put_u32(p + 8, s.highest);
  base::put_u32(p + 12, s.count);
  base::put_u32(p + 16, s.free_head);
  base::put_u32(p + 20, s.memo_highest);
  base::put_u32(p + 24, s.memo_count);
  base::put_u32(p + 28, s.memo_free_head);
}

inline LogState get_state(const std::uint8_t* p) {
  return {base::get_u64(p),      base::get_u32(p + 8),  base::get_u32(p + 12),
          base::get_u32(p + 16), base::get_u32(p + 20), base::get_u32(p + 24),
          base::get_u32(p + 28)};
}

}  // namespace kithly::store::redo_layout
