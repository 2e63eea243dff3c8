#include "exchange/field_text.h"

#include <vector>

#include "base/utf8.h"

namespace kithly::exchange {

std::string cp437_of(std::string_view utf8, TextConversion& conversion, std::string& problem) {
  problem.clear();
  std::string refusal;
  if (std::optional<std::string> bytes = to_cp437(utf8, conversion, refusal)) return *bytes;
  std::string out;
  for (std::string_view rest = utf8; !rest.empty();) {
    std::string_view before = rest;
    base::utf8::take(rest);
    std::string_view character = before.substr(0, before.size() - rest.size());
    if (std::optional<std::string> bytes = to_cp437(character, conversion, refusal))
      out += *bytes;
    else if (problem.empty())
      problem = refusal;
  }
  return out;
}

std::string cp437_cut(std::string_view utf8, std::size_t width, TextConversion& conversion) {
  // Where each character ends, for the first characters that could take the width: a
  // character may convert to several letters, or to none.
  std::vector<std::size_t> ends = {0};
  for (std::string_view rest = utf8; !rest.empty() && ends.size() <= 4 * width + 8;) {
    base::utf8::take(rest);
    ends.push_back(utf8.size() - rest.size());
  }
  const std::size_t changes = conversion.changes.size();
  std::string problem, fitting;
  std::size_t low = 0, high = ends.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    std::string bytes = cp437_of(utf8.substr(0, ends[middle]), conversion, problem);
    if (bytes.size() <= width) {
      low = middle;
      fitting = std::move(bytes);
    } else {
      high = middle - 1;
    }
  }
  conversion.changes.resize(changes);
  return fitting;
}

std::string without_tabs(std::string_view line) {
  std::string out;
  std::size_t column = 0;
  for (std::string_view rest = line; !rest.empty();) {
    std::string_view before = rest;
    base::utf8::take(rest);
    std::string_view character = before.substr(0, before.size() - rest.size());
    if (character == "\t") {
      do out += ' ';
      while (++column % 8 != 0);
      continue;
    }
    out += character;
    ++column;
  }
  return out;
}

}  // namespace kithly::exchange
