/*
 * Composes frames, titles and coloured lettering as elements appended to the caller's list. The
 * frame's filled area goes in ahead of the border texts that share its cells.
 */
#include "browse/list_screen.h"

#include <algorithm>
#include <string>

namespace kithly::browse {
namespace {

// Counts characters, not bytes: a box-drawing sign takes three bytes in UTF-8 but one screen cell.
std::string repeated(std::string_view utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

constexpr screen::Colour kShadow = screen::on(screen::kDarkGrey, screen::kBlack);

}  // namespace

void add_frame(Elements& out, int top, int left, int bottom, int right, screen::Colour colour,
               std::vector<int> dividers) {
  // Both edges count: columns 1 to 21 give width 21 and 19 cells between the corners.
  int width = right - left + 1;
  int inner = width - 2;
  out.push_back(screen::area(top, left, bottom - top + 1, width, colour));
  out.push_back(screen::text(top, left, "╔" + repeated("═", inner) + "╗", colour));
  for (int row = top + 1; row < bottom; ++row) {
    // Dividers are screen rows, not offsets from the top; one outside the frame's inner rows is
    // never matched.
    bool divider = std::find(dividers.begin(), dividers.end(), row) != dividers.end();
    if (divider) {
      out.push_back(screen::text(row, left, "╠" + repeated("═", inner) + "╣", colour));
    } else {
      out.push_back(screen::text(row, left, "║", colour));
      out.push_back(screen::text(row, right, "║", colour));
    }
  }
  out.push_back(screen::text(bottom, left, "╚" + repeated("═", inner) + "╝", colour));
  // For a frame from 1,1 to 20,21 this shades column 22 in rows 2 to 21, and the next strip shades
  // row 21 in columns 2 to 22.
  out.push_back(screen::shade(top + 1, right + 1, bottom - top + 1, 1, kShadow));
  out.push_back(screen::shade(bottom + 1, left + 1, 1, width, kShadow));
}

void add_title(Elements& out, int row, int col, std::string_view text, int background) {
  out.push_back(screen::text(row, col, text, kTitleColour));
  // size() counts bytes, so the shadow matches the title's length only for single-byte characters.
  out.push_back(screen::text(row + 1, col + 1, repeated("▀", static_cast<int>(text.size())),
                             screen::on(screen::kBlack, background)));
}

void add_rainbow(Elements& out, int row, int col, std::string_view text) {
  static constexpr std::uint8_t kLetterColours[] = {
      screen::kRed,      screen::kBlue,     screen::kGreen,        screen::kMagenta,
      screen::kCyan,     screen::kBrown,    screen::kBlack,        screen::kLightBlue,
      screen::kLightRed, screen::kDarkGrey, screen::kLightMagenta, screen::kWhite};
  // Takes one byte per letter, and the twelve colours start over at the thirteenth.
  for (std::size_t i = 0; i < text.size(); ++i)
    out.push_back(screen::text(
        row, col + static_cast<int>(i), text.substr(i, 1),
        screen::on(kLetterColours[i % std::size(kLetterColours)], screen::kLightGrey)));
}

}  // namespace kithly::browse
