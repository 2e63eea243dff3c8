#pragma once

#include <optional>
#include <string>
#include <string_view>

// The character sets that older contact and mail programs still write, named as vCard's
// CHARSET and a mail's encoded words name them, read into UTF-8.
namespace kithly::exchange {

// `bytes` in the character set `charset` (UTF-8, US-ASCII, ISO-8859-1 or Windows-1252,
// in any case; empty means UTF-8) as UTF-8. UTF-8 and ASCII are taken as they are;
// nullopt for another character set, or a byte that Windows-1252 leaves unused.
std::optional<std::string> charset_to_utf8(std::string_view bytes, std::string_view charset);

}  // namespace kithly::exchange
