#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/transliteration.h"

// Text of a contact file made fit for the record, whose fields and memo hold code page 437:
// whatever of it converts, cut at a field's width between characters, tabs as blanks.
namespace kithly::exchange {

// `utf8` in code page 437 (to_cp437): all of it, or when that is refused, each character
// that converts on its own, with `problem` saying why the first of the others did not;
// `problem` is left empty when nothing was refused.
std::string cp437_of(std::string_view utf8, TextConversion& conversion, std::string& problem);

// The code page 437 text of the longest start of `utf8`, in whole characters, whose text
// holds at most `width` bytes. The changes it makes are not added to `conversion`.
std::string cp437_cut(std::string_view utf8, std::size_t width, TextConversion& conversion);

// Each tab as the blanks up to the next column of eight.
std::string without_tabs(std::string_view line);

}  // namespace kithly::exchange
