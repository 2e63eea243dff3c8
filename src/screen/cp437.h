#pragma once

#include <string>
#include <string_view>

// Screen texts are written in the sources as UTF-8 and stored in the cells as code page 437
// bytes, the PC character set with its box-drawing and shading characters.
namespace kithly::screen {

// Each character to its code page 437 byte; U+0000 stays 0 (a transparent cell in a text),
// characters the code page lacks become '?'.
std::string to_cp437(std::string_view utf8);

}  // namespace kithly::screen
