#pragma once

#include <string>

namespace kithly::tool {

// Reads one mail on standard input and adds its sender to the book in `directory` (a
// person of that name with an "E-mail:" memo line) when no person has that address yet,
// in any case. 0 when added or already there, 1 when the mail gives no usable sender, 2
// when the book cannot be opened or written.
int add_email(const std::string& directory);

}  // namespace kithly::tool
