#pragma once

#include <cstdint>
#include <span>

namespace kithly::platform {

// Fills `out` from the system's source of randomness, for identities that must differ from
// every other one made anywhere.
void random_bytes(std::span<std::uint8_t> out);

}  // namespace kithly::platform
