#pragma once

#include <string>
#include <string_view>

// Screen texts are written in the sources as UTF-8 and stored in the cells as the glyphs of
// code page 437, the PC character set with its box-drawing and shading characters.
namespace kithly::screen {

// Each character to the byte of its glyph; U+0000 stays 0 (a transparent cell in a text),
// characters the code page lacks become '?'.
std::string cell_glyphs(std::string_view utf8);

}  // namespace kithly::screen
