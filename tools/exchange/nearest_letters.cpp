#include "exchange/nearest_letters.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kithly::exchange {

namespace {

// What the Latin transforms leave as it is: currency and trade signs, superscripts and
// typographic marks, and the schwa, which Azerbaijani names spell as "a" in Latin
// letters; sorted by character.
constexpr std::pair<char32_t, std::string_view> kNearest[] = {
    {0x00A4, "*"},  {0x00A6, "|"},  {0x00AF, "-"},  {0x00B3, "3"},  {0x00B4, "'"},  {0x00B8, ","},
    {0x00B9, "1"},  {0x018E, "E"},  {0x018F, "A"},  {0x01DD, "e"},  {0x0259, "a"},  {0x2017, "_"},
    {0x2020, "+"},  {0x2021, "+"},  {0x2030, "%."}, {0x203E, "-"},  {0x20A8, "Rs"}, {0x20AC, "EUR"},
    {0x2103, "°C"}, {0x2109, "°F"}, {0x2120, "SM"}, {0x2122, "TM"},
};

}  // namespace

std::optional<std::string_view> nearest_letters(char32_t c) {
  const auto* found =
      std::lower_bound(std::begin(kNearest), std::end(kNearest), c,
                       [](const auto& entry, char32_t key) { return entry.first < key; });
  if (found == std::end(kNearest) || found->first != c) return std::nullopt;
  return found->second;
}

}  // namespace kithly::exchange
