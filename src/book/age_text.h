#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How old a person born on `birth` is on `today` (both day numbers): "10 DAYS" up to 60
// days, "13 MOS" up to 24 whole months, else "45 YRS". A birthday after today is taken
// 100 years earlier (a two-digit year in the wrong century). The text is cut to `width`;
// asterisks fill the width when the birthday is after today even then, or is not a date.
namespace kithly::book {

std::string age_text(std::int32_t birth, std::int32_t today, std::size_t width);

}  // namespace kithly::book
