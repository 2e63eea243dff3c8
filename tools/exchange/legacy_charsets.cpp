#include "exchange/legacy_charsets.h"

#include "base/utf8.h"

namespace kithly::exchange {

namespace {

// The characters 0x80-0x9F of Windows-1252; 0 where it has none.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::optional<std::string> charset_to_utf8(std::string_view bytes, std::string_view charset) {
  std::string name = upper_case(charset);
  if (name.empty() || name == "UTF-8" || name == "US-ASCII" || name == "ASCII")
    return std::string(bytes);
  bool latin1 = name == "ISO-8859-1" || name == "LATIN1";
  bool windows = name == "WINDOWS-1252" || name == "CP1252";
  if (!latin1 && !windows) return std::nullopt;
  std::string out;
  for (char b : bytes) {
    auto byte = static_cast<unsigned char>(b);
    char32_t c = byte;
    if (windows && byte >= 0x80 && byte < 0xA0) c = kWindows1252High[byte - 0x80];
    if (c == 0 && byte != 0) return std::nullopt;
    base::utf8::append(out, c);
  }
  return out;
}

}  // namespace kithly::exchange
