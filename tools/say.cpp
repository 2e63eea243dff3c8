#include "say.h"

#include <cstdio>
#include <string>

#include "exchange/shown_text.h"

namespace kithly::tool {

namespace {

void write_line(std::FILE* stream, std::string_view message) {
  const std::string line = "kithly-tool: " + exchange::shown(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
}

}  // namespace

void say(std::string_view message) {
  write_line(stderr, message);
}

void tell(std::string_view message) {
  write_line(stdout, message);
}

}  // namespace kithly::tool
