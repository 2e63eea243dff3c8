#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32C (Castagnoli), the checksum of every header, slot, log entry and key page.
namespace kithly::base {

std::uint32_t crc32c(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace kithly::base
