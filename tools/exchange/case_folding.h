#pragma once

#include <string>
#include <string_view>

// Text compared without regard to case, in every script.
namespace kithly::exchange {

// UTF-8 `text` case-folded in full, as Unicode defines it: MÜLLER and Müller, ΣΟΦΊΑ and
// σοφία, STRASSE and Straße fold to the same text.
std::string folded_case(std::string_view text);

}  // namespace kithly::exchange
