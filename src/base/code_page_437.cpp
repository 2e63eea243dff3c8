#include "base/code_page_437.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "base/utf8.h"

namespace kithly::base::cp437 {
namespace {

constexpr std::array<char32_t, 256> kToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Utf8Table {
  std::array<std::string, 256> text;
  Utf8Table() {
    for (int b = 0; b < 256; ++b) base::utf8::append(text[b], kToUnicode[b]);
  }
};

const Utf8Table& utf8_table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

char32_t to_unicode(std::uint8_t byte) {
  return kToUnicode[byte];
}

std::string_view to_utf8(std::uint8_t byte) {
  return utf8_table().text[byte];
}

std::optional<std::uint8_t> from_unicode(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  const auto high = kToUnicode.begin() + 0x80;
  const auto found = std::find(high, kToUnicode.end(), code_point);
  if (found == kToUnicode.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - kToUnicode.begin());
}

}  // namespace kithly::base::cp437

namespace kithly::base {

std::optional<std::uint8_t> unicode_to_cp437(char32_t c) {
  if (std::optional<std::uint8_t> printable = base::cp437::from_unicode(c)) return printable;
  // The graphic characters that the keyboard cannot type but a field may hold.
  for (int b = 0x01; b < 0x20; ++b)
    if (base::cp437::to_unicode(static_cast<std::uint8_t>(b)) == c)
      return static_cast<std::uint8_t>(b);
  if (base::cp437::to_unicode(0x7F) == c) return 0x7F;
  return std::nullopt;
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  append_cp437_as_utf8(out, bytes);
  return out;
}

void append_cp437_as_utf8(std::string& out, std::string_view bytes) {
  // Printable ASCII is itself in both, and goes over a run at a time.
  auto plain = [](char b) { return b >= 0x20 && b < 0x7F; };
  out.reserve(out.size() + bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = i;
    while (run < bytes.size() && plain(bytes[run])) ++run;
    out.append(bytes.data() + i, run - i);
    if (run < bytes.size()) out += base::cp437::to_utf8(static_cast<std::uint8_t>(bytes[run++]));
    i = run;
  }
}

std::optional<std::string> utf8_to_cp437(std::string_view utf8, std::string* problem) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    // Printable ASCII is the same in code page 437.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) >= 0x20 &&
           static_cast<unsigned char>(utf8[ascii]) < 0x7F)
      ++ascii;
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) break;
    std::optional<char32_t> c = base::utf8::take(utf8);
    if (!c) {
      if (problem) *problem = "not valid UTF-8";
      return std::nullopt;
    }
    std::optional<std::uint8_t> b = unicode_to_cp437(*c);
    if (!b) {
      if (problem) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
        *problem = std::string("the character ") + code + " is not in code page 437";
      }
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

}  // namespace kithly::base
