#pragma once

#include <cstdint>
#include <vector>

// DOS colour attributes (foreground bits 0-3, background bits 4-6, blink bit 7) in the
// terminal's colours.
namespace kithly::platform {

enum class ColourDepth {
  none,     // no colours: reverse and bold stand for the colours
  eight,    // 8 colours, 63 pairs; bright foregrounds in bold
  sixteen,  // 16 colours, one pair per foreground and background
  vga,      // 256 colours: the exact VGA palette
};

ColourDepth colour_depth(int colours, int pairs);

// DOS colour (0-15) to the ANSI colour number: red and blue swap places.
int ansi_colour(int dos_colour);
// DOS colour (0-15) to the 256-colour palette entry nearest the VGA colour.
int vga_palette_index(int dos_colour);

struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};
CellStyle style_for(std::uint8_t attr, ColourDepth depth);

struct ColourPair {
  int pair;
  int foreground;
  int background;
  bool operator==(const ColourPair&) const = default;
};
// The pairs to define for a depth (pair 0 is the terminal's own and never defined).
std::vector<ColourPair> colour_pairs(ColourDepth depth);

}  // namespace kithly::platform
