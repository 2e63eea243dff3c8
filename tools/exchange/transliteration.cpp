/*
 * Converts UTF-8 to code page 437, first as it stands and, if that fails and replacing is allowed,
 * again with nearest letters put in.
 */
#include "exchange/transliteration.h"

#include "base/cp437_text.h"
#include "base/utf8.h"

namespace kithly::exchange {

std::optional<std::string> to_cp437(std::string_view utf8, TextConversion& conversion,
                                    std::string& problem) {
  if (std::optional<std::string> bytes = base::utf8_to_cp437(utf8, &problem)) return bytes;
  if (!conversion.transliterate) return std::nullopt;
  std::string replaced;
  std::vector<std::string> changes;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    std::string_view before = rest;
    std::optional<char32_t> c = base::utf8::take(rest);
    std::string_view character = before.substr(0, before.size() - rest.size());
    if (c && !base::unicode_to_cp437(*c)) {
      if (std::optional<std::string_view> letters = nearest_letters(*c)) {
        changes.push_back(std::string(character) + " as " + std::string(*letters));
        replaced += *letters;
        continue;
      }
    }
    // Malformed bytes and characters without nearest letters are kept as well, so that the second
    // conversion refuses them and sets `problem`.
    replaced += character;
  }
  std::optional<std::string> bytes = base::utf8_to_cp437(replaced, &problem);
  // Changes are noted only when the whole text converts: "Łó" gives "Ló" and the entry "Ł as L".
  if (bytes) conversion.changes.insert(conversion.changes.end(), changes.begin(), changes.end());
  return bytes;
}

}  // namespace kithly::exchange
