#include "say.h"

#include <cstdio>
#include <string>

#include "exchange/shown_text.h"

namespace kithly::tool {

void say(std::string_view message) {
  const std::string line = "kithly-tool: " + exchange::shown(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace kithly::tool
