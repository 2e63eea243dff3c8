#pragma once

#include <optional>
#include <string_view>

// Signs and letters that neither code page 437 nor the Latin transforms of transliteration
// give letters for.
namespace kithly::exchange {

// The nearest code page 437 letters for such a character, in UTF-8 (€ as "EUR", ™ as
// "TM"); nullopt for any other character.
std::optional<std::string_view> nearest_letters(char32_t c);

}  // namespace kithly::exchange
