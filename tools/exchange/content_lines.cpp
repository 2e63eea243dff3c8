/*
 * Escapes text values and folds finished lines; a value is escaped first, because the added
 * backslashes count towards the length of the line.
 */
#include "exchange/content_lines.h"

namespace kithly::exchange {

std::string escaped_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    out += c;
  }
  return out;
}

std::string folded_line(std::string_view line) {
  std::string out;
  std::size_t limit = 75;
  while (line.size() > limit) {
    // Moves back to the first byte of a UTF-8 character.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += std::string(line.substr(0, cut)) + "\r\n ";
    line.remove_prefix(cut);
    // The space that opens a continuation line takes one of the 75 bytes.
    limit = 74;
  }
  return out + std::string(line) + "\r\n";
}

}  // namespace kithly::exchange
