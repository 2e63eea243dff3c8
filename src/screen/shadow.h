#pragma once

#include "screen/elements.h"

namespace kithly::screen {

// A rectangle of shading characters (code 176): the shadow a box casts.
screen::Element shadow(int row, int col, int height, int width, screen::Colour colour);

}  // namespace kithly::screen
