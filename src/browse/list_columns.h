#pragma once

#include <string>
#include <string_view>

// Texts that the list columns show in place of a blank value: a row that shows nothing
// could not hold the bar.
namespace kithly::browse {

inline constexpr std::string_view kNoneAvailable = "None Available, \"Ins\" to add";

// NAM.FULL_NAME centred in its 34 characters, or kNoneAvailable when it is blank.
std::string full_name_centred();
// "N/A" centred in the width when the text is blank, else the text.
std::string or_not_available(std::string_view text, int width);

}  // namespace kithly::browse
