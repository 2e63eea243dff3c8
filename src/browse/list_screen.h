#pragma once

#include <string_view>
#include <vector>

#include "screen/elements.h"

// The look every list shares: a double-line frame with a shadow, titles on the frame, the
// light-grey rows of the list and the key help.
namespace kithly::browse {

using Elements = std::vector<screen::Element>;

inline constexpr std::uint8_t kListScreenColour =
    screen::attribute(screen::kLightGrey, screen::kBlack);
inline constexpr screen::Colour kFrameColour = screen::on(screen::kWhite, screen::kMagenta);
inline constexpr screen::Colour kTitleColour = screen::on(screen::kBlack, screen::kLightGrey);
inline constexpr screen::Colour kRowsColour = screen::on(screen::kBlack, screen::kLightGrey);
inline constexpr screen::Colour kLocatorColour = screen::on(screen::kYellow, screen::kMagenta);
inline constexpr screen::Colour kKeyHelpColour = screen::on(screen::kYellow, screen::kRed);

// A filled double-line frame from row `top`, column `left` to `bottom`, `right`, with a
// shadow one column to the right and one row below; `dividers` are rows drawn across it.
void add_frame(Elements& out, int top, int left, int bottom, int right, screen::Colour colour,
               std::vector<int> dividers = {});
// A title with a small shadow under it, on the frame's `background` colour.
void add_title(Elements& out, int row, int col, std::string_view text, int background);
// "Birthdays", every letter in a colour of its own, on light grey.
void add_rainbow(Elements& out, int row, int col, std::string_view text);

}  // namespace kithly::browse
