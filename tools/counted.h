#pragma once

#include <cstddef>
#include <string>

namespace kithly::tool {

// "1 person", "2 people".
std::string counted(std::size_t count, const char* one, const char* many);

}  // namespace kithly::tool
