#include "counted.h"

#include <string>

namespace kithly::tool {

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace kithly::tool
