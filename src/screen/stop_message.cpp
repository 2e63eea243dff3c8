/*
 * Draws a box over the screen and reads keys until one settles the matter, either by returning to
 * the caller or by throwing ProgramExit. The editing cursor of the field underneath is put aside
 * meanwhile and set again when the user goes on.
 */
#include "screen/stop_message.h"

#include <algorithm>
#include <string>

#include "platform/key_codes.h"
#include "screen/layer.h"
#include "screen/overlay.h"
#include "screen/program_exit.h"
#include "screen/sound.h"

namespace kithly::screen {
namespace {

constexpr std::uint8_t kStopColour = 0x4F;  // white on red
constexpr std::size_t kMaxText = platform::kScreenCols - 4;

void centred_line(Layer& layer, const Rect& box, int row, std::string_view text) {
  int col = box.left + (box.cols - static_cast<int>(text.size())) / 2;
  write_cells(layer.cells(), row, col, text, std::nullopt);
}

void show_and_wait(Layer& layer, std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  quoted.resize(std::min(quoted.size(), kMaxText));
  // The prompt has 44 characters, so the box is at least 48 columns wide; kMaxText leaves the same
  // 4 columns free, so the longest text still fits the screen.
  int width = static_cast<int>(std::max(quoted.size(), kStopPrompt.size())) + 4;
  constexpr int kRows = 6;
  Rect box{(platform::kScreenRows - kRows) / 2 + 1, (platform::kScreenCols - width) / 2 + 1, kRows,
           width};
  Overlay under(layer, box);
  std::optional<platform::Cursor> editing = layer.editing_cursor;
  layer.editing_cursor = platform::Cursor{};
  draw_box(layer.cells(), box, kStopColour);
  centred_line(layer, box, box.top + 2, quoted);
  centred_line(layer, box, box.top + 3, kStopPrompt);
  while (true) {
    int key = layer.read_key();
    if (key == key::kEsc || key == key::kCtrlQ)
      throw ProgramExit{kStoppedExitCode, std::string(text)};
    if (key == key::kEnter || key == key::kCtrlEnter) break;
    error_beep(layer);
  }
  layer.editing_cursor = editing;
}

}  // namespace

// The flush waits until show_and_wait() has returned, because its Overlay goes out of scope there
// and the covered cells are back.
void stop_message(Layer& layer, std::string_view text) {
  show_and_wait(layer, text);
  layer.flush();
}

}  // namespace kithly::screen
