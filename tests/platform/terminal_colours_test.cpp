/*
 * Pins down how a terminal's colour and pair counts pick a colour depth, and how a DOS attribute
 * byte then becomes a pair number with style flags. A style carries only the number of its pair,
 * so the attribute mapping and the table of pair definitions have to agree. The last test
 * therefore feeds attributes through style_for and looks the result up in colour_pairs.
 */
#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace kithly::platform {
namespace {

TEST(TerminalColours, DepthFromWhatTheTerminalOffers) {
  // Both counts must suffice: 256 colours with only 64 pairs still give eight, and 63 pairs are
  // one too few even for that.
  EXPECT_EQ(colour_depth(256, 65536), ColourDepth::vga);
  EXPECT_EQ(colour_depth(16, 256), ColourDepth::sixteen);
  EXPECT_EQ(colour_depth(256, 64), ColourDepth::eight);
  EXPECT_EQ(colour_depth(8, 64), ColourDepth::eight);
  EXPECT_EQ(colour_depth(8, 63), ColourDepth::none);
  EXPECT_EQ(colour_depth(0, 0), ColourDepth::none);
}

TEST(TerminalColours, DosColoursSwapRedAndBlue) {
  // Bits 0 and 2 trade places and the intensity bit stays: 1 (001) becomes 4 (100), and 9 becomes
  // 12.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(ansi_colour(c), ansi[c]) << c;
  EXPECT_EQ(vga_palette_index(6), 130) << "brown, not dark yellow";
  EXPECT_EQ(vga_palette_index(14), 227);
}

TEST(TerminalColours, AttributesToPairsAndStyles) {
  struct Case {
    std::uint8_t attr;
    ColourDepth depth;
    CellStyle style;
  };
  using D = ColourDepth;
  // For 0x1E at eight colours, background 1 becomes 4 and foreground 6 becomes 3, so the pair is
  // 35 ^ 7 = 36. The ^ 7 sends white on black to pair 0.
  const Case cases[] = {
      {0x07, D::sixteen, {1 + 7, false, false, false}},
      {0x1F, D::sixteen, {1 + 16 + 15, false, false, false}},
      {0xCE, D::vga, {1 + 4 * 16 + 14, false, true, false}},
      {0x07, D::eight, {0, false, false, false}},
      {0x0F, D::eight, {0, true, false, false}},
      {0x1E, D::eight, {((4 << 3) | 3) ^ 7, true, false, false}},  // yellow on blue
      {0x70, D::eight, {((7 << 3) | 0) ^ 7, false, false, false}},
      {0x87, D::eight, {0, false, true, false}},
      {0x70, D::none, {0, false, false, true}},
      {0x1F, D::none, {0, true, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(style_for(c.attr, c.depth), c.style) << int(c.attr) << " depth " << int(c.depth);
  }
}

TEST(TerminalColours, PairsDefinedForEachDepth) {
  const std::vector<ColourPair> sixteen = colour_pairs(ColourDepth::sixteen);
  ASSERT_EQ(sixteen.size(), 128u);
  EXPECT_EQ(sixteen[1 + 16 + 15 - 1], (ColourPair{1 + 16 + 15, 15, 4})) << "white on blue";
  const std::vector<ColourPair> vga = colour_pairs(ColourDepth::vga);
  EXPECT_EQ(vga[1 + 6 - 1], (ColourPair{1 + 6, 130, 16})) << "brown on black";
  const std::vector<ColourPair> eight = colour_pairs(ColourDepth::eight);
  // The 64 combinations less white on black, which is pair 0 and has no entry; pair n sits at
  // index n - 1.
  ASSERT_EQ(eight.size(), 63u);
  // Every 8-colour attribute lands on a pair whose colours are its own.
  for (int attr = 0; attr < 128; ++attr) {
    const CellStyle style = style_for(static_cast<std::uint8_t>(attr), ColourDepth::eight);
    const int fg = ansi_colour(attr & 7);
    const int bg = ansi_colour((attr >> 4) & 7);
    if (style.pair == 0) {
      EXPECT_EQ(fg, 7);
      EXPECT_EQ(bg, 0);
    } else {
      EXPECT_EQ(eight[style.pair - 1], (ColourPair{style.pair, fg, bg})) << attr;
    }
  }
  EXPECT_TRUE(colour_pairs(ColourDepth::none).empty());
}

}  // namespace
}  // namespace kithly::platform
