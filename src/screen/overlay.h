#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/grid.h"
#include "screen/placement.h"

// Boxes the layer puts up by itself (stop message, help, run-time errors): they keep the
// cells they cover and put them back when they go.
namespace kithly::screen {

class Layer;

class Overlay {
 public:
  Overlay(Layer& layer, Rect rect);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

 private:
  Layer& layer_;
  Rect rect_;
  std::vector<Cell> covered_;
};

// A single-line frame filling `rect`, blanks inside, all in `attr`.
void draw_box(CellGrid& cells, Rect rect, std::uint8_t attr);

}  // namespace kithly::screen
