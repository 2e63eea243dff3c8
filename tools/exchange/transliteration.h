#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text for the data files when it holds characters that code page 437 lacks.
namespace kithly::exchange {

// The nearest code page 437 letters for a character the code page lacks, in UTF-8 (Ł as
// "L", € as "EUR"); nullopt when there are none.
std::optional<std::string_view> nearest_letters(char32_t c);

struct TextConversion {
  bool transliterate = false;        // replace what the code page lacks, else refuse it
  std::vector<std::string> changes;  // "Ł as L", one entry per character replaced
};

// `utf8` in code page 437. A character the code page lacks is refused, or, when
// `conversion.transliterate` is set and it has nearest letters, replaced and its change
// noted. Nullopt, with `problem` saying why, for text that is not UTF-8 or a character
// refused.
std::optional<std::string> to_cp437(std::string_view utf8, TextConversion& conversion,
                                    std::string& problem);

}  // namespace kithly::exchange
