/*
 * Computes the checksum with the processor's CRC instruction where SSE4.2 is present and with a
 * 256-entry table otherwise. Both ways must give the same result, or data written on one machine
 * would fail its check on another.
 */
#include "base/crc32c.h"

#include <array>
#include <cstring>

namespace kithly::base {
namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78;  // reflected Castagnoli polynomial

constexpr std::array<std::uint32_t, 256> make_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // In reflected form the lowest bit is handled first, hence the right shifts; eight steps cover
    // one byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = make_table();

std::uint32_t crc_portable(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)
// Every key page is checked on each read from disk; the instruction does 8 bytes a cycle.
__attribute__((target("sse4.2"))) std::uint32_t crc_sse42(const std::uint8_t* data,
                                                          std::size_t size, std::uint32_t crc) {
  std::uint64_t c = crc;
  while (size >= 8) {
    std::uint64_t word;
    // Copied with memcpy because data need not be aligned to 8 bytes.
    std::memcpy(&word, data, 8);
    c = __builtin_ia32_crc32di(c, word);
    data += 8;
    size -= 8;
  }
  auto c32 = static_cast<std::uint32_t>(c);
  while (size-- > 0) c32 = __builtin_ia32_crc32qi(c32, *data++);
  return c32;
}

bool have_sse42() {
  static const bool have = __builtin_cpu_supports("sse4.2");
  return have;
}
#endif

}  // namespace

// The value is inverted on entry and again on return, so an earlier result passed as crc carries
// on: the checksum of a, passed in with b, gives that of a followed by b. Empty input returns crc
// unchanged.
std::uint32_t crc32c(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
#if defined(__x86_64__)
  if (have_sse42()) return ~crc_sse42(data, size, crc);
#endif
  return ~crc_portable(data, size, crc);
}

}  // namespace kithly::base
