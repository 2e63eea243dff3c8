#pragma once

#include <string>

namespace kithly::tool {

// A folder that is not there is named as such, not as a data file that cannot be opened:
// false after saying why.
bool folder_is_there(const std::string& directory);

}  // namespace kithly::tool
