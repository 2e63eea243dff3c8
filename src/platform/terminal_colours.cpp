/*
 * Turns DOS attributes into terminal colour pairs and text attributes. The depth from
 * colour_depth() must be given alike to colour_pairs(), which lists the pairs to define, and to
 * style_for(), which picks one for a cell; both use the same numbering, so a change to one side
 * needs the other.
 */
#include "platform/terminal_colours.h"

namespace kithly::platform {
namespace {

constexpr int kVgaPalette[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kFullPairs = 16 * 8;

// One pair per DOS foreground and background, pairs 1 to 128.
int full_pair(int foreground, int background) {
  return 1 + background * 16 + foreground;
}

// Pairs 0-63 by ANSI colours, arranged so that light grey on black is pair 0.
int eight_colour_pair(int ansi_foreground, int ansi_background) {
  // Yellow on blue is ANSI 3 on 4: 35 ^ 7 = 36. The mask drops the bright bit, which style_for()
  // shows as bold.
  return ((ansi_background << 3) | (ansi_foreground & 7)) ^ 7;
}

}  // namespace

ColourDepth colour_depth(int colours, int pairs) {
  // Strictly more than 128, since pair 0 is left alone and the highest number used is 128.
  if (colours >= 256 && pairs > kFullPairs) return ColourDepth::vga;
  if (colours >= 16 && pairs > kFullPairs) return ColourDepth::sixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::eight;
  return ColourDepth::none;
}

int ansi_colour(int dos_colour) {
  static constexpr int kSwapped[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3, the bright bit, passes through unchanged: 12 becomes 9.
  return kSwapped[dos_colour & 7] + (dos_colour & 8);
}

int vga_palette_index(int dos_colour) {
  return kVgaPalette[dos_colour & 15];
}

CellStyle style_for(std::uint8_t attr, ColourDepth depth) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::vga:
    case ColourDepth::sixteen:
      // Attribute 0x1E has foreground 14 and background 1, so pair 1 + 16 + 14 = 31.
      style.pair = full_pair(foreground, background);
      break;
    case ColourDepth::eight:
      style.pair = eight_colour_pair(ansi_colour(foreground), ansi_colour(background));
      style.bold = (foreground & 8) != 0;
      break;
    // 0x70 is reversed (7 > 0), 0x07 is not.
    case ColourDepth::none:
      // A background lighter than the text marks a bar or a field: show it reversed.
      style.reverse = background > (foreground & 7);
      style.bold = (foreground & 8) != 0;
      break;
  }
  return style;
}

std::vector<ColourPair> colour_pairs(ColourDepth depth) {
  std::vector<ColourPair> pairs;
  switch (depth) {
    case ColourDepth::vga:
    case ColourDepth::sixteen:
      for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
          const bool vga = depth == ColourDepth::vga;
          pairs.push_back({full_pair(foreground, background),
                           vga ? vga_palette_index(foreground) : ansi_colour(foreground),
                           vga ? vga_palette_index(background) : ansi_colour(background)});
        }
      }
      break;
    case ColourDepth::eight:
      // Undoes eight_colour_pair(): 36 gives foreground 4 ^ 7 = 3 and background 4.
      for (int pair = 1; pair < 64; ++pair) pairs.push_back({pair, (pair & 7) ^ 7, pair >> 3});
      break;
    case ColourDepth::none:
      break;
  }
  return pairs;
}

}  // namespace kithly::platform
