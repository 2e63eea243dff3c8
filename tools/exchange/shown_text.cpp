#include "exchange/shown_text.h"

#include <cstdio>

#include "base/utf8.h"

namespace kithly::exchange {

namespace {

bool printable(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;
  return c != 0x061C && c != 0x200E && c != 0x200F && !(c >= 0x2028 && c <= 0x202E) &&
         !(c >= 0x2066 && c <= 0x2069);
}

void append_escaped(std::string& out, std::string_view bytes) {
  for (char b : bytes) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned char>(b));
    out += text;
  }
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::string_view before = text;
    const std::optional<char32_t> c = base::utf8::take(text);
    const std::string_view bytes = before.substr(0, before.size() - text.size());
    if (c && printable(*c))
      out += bytes;
    else
      append_escaped(out, bytes);
  }
  return out;
}

}  // namespace kithly::exchange
