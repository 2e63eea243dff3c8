#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text for the data files, which hold code page 437, from text in any script.
namespace kithly::exchange {

struct TextConversion {
  bool note_changes = false;  // each replacement is noted in `changes`
  // "王小明 as Wang Xiao Ming", one entry per run replaced; control characters as \x1b.
  std::vector<std::string> changes;
};

// `utf8` in code page 437. What the code page has stays as it is (é, ü, ñ, £); each run of
// characters it lacks is replaced by Latin letters (Łukasz as Lukasz, Иван as Ivan, 王小明
// as Wang Xiao Ming, € as EUR), white space by blanks, and what no script gives letters for
// (emoji, symbols) by a question mark. A Greek text is written in Latin letters whole
// (Σοφία as Sophia), although the code page has some Greek letters. Nullopt, with
// `problem` saying why, only for text that is not UTF-8.
std::optional<std::string> to_cp437(std::string_view utf8, TextConversion& conversion,
                                    std::string& problem);

}  // namespace kithly::exchange
