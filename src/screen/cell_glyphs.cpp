#include "screen/cell_glyphs.h"

#include <cstdint>

#include "base/code_page_437.h"
#include "base/utf8.h"

namespace kithly::screen {

std::string cell_glyphs(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    std::optional<char32_t> c = base::utf8::take(utf8);
    if (c == U'\0') {
      out += '\0';
      continue;
    }
    std::optional<std::uint8_t> byte = c ? base::cp437::from_unicode(*c) : std::nullopt;
    out += static_cast<char>(byte.value_or('?'));
  }
  return out;
}

}  // namespace kithly::screen
