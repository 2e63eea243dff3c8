#pragma once

#include <cstddef>
#include <string_view>

namespace kithly::platform {

// Writes everything it can; fewer bytes than given, with errno set, when the destination
// refused the rest.
std::size_t write_all(int fd, std::string_view bytes);

}  // namespace kithly::platform
