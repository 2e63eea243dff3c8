/*
 * Keeps the cells, the window stack and the machine's display, keyboard and speaker together for
 * one run. open saves the cells, cursor and help topic before a window replaces them, and close
 * puts them back, newest window first. Waiting for keys and sounding tones flush beforehand, so
 * the user sees the current cells first. install must run before layer or halt, which rely on the
 * single Layer it creates.
 */
#include "screen/layer.h"

#include <algorithm>
#include <new>

#include "platform/key_codes.h"
#include "screen/overlay.h"
#include "screen/program_exit.h"
#include "screen/program_today.h"

namespace kithly::screen {
namespace {

std::unique_ptr<Layer> the_layer;

}  // namespace

Layer::Layer(const platform::Platform& platform) : platform_(platform) {
  cells_.fill(Cell{' ', 0x07});
}

Window& Layer::open(ScreenDef def) {
  if (windows_.size() >= kMaxWindows) halt("INSUFFICIENT MEMORY");
  std::unique_ptr<Window> w;
  try {
    w = std::make_unique<Window>();
    // Room for a full screen is reserved here, inside the try, so saving the covered cells below
    // need not allocate.
    w->covered.reserve(platform::kScreenRows * platform::kScreenCols);
  } catch (const std::bad_alloc&) {
    halt("INSUFFICIENT MEMORY");
  }
  w->id = next_id_++;
  w->def = std::move(def);
  w->rect = place_window(w->def.rows, w->def.cols, w->def.at, {cursor.row, cursor.col});
  for (int r = 0; r < w->rect.rows; ++r)
    for (int c = 0; c < w->rect.cols; ++c)
      w->covered.push_back(*cell_at(cells_, w->rect.top + r, w->rect.left + c));
  w->cursor_before = cursor;
  w->topic_before = help_topic;
  paint_window(*w, cells_, forced);
  help_topic = w->def.help_id;
  last_key = 0;
  windows_.push_back(std::move(w));
  flush();
  // The Window lives on the heap, so this reference survives growth of the vector, until the
  // window is closed.
  return *windows_.back();
}

void Layer::close(int id) {
  // An id that is not open closes nothing; without this test the loop would empty the whole stack.
  bool open = false;
  for (const auto& w : windows_) open = open || w->id == id;
  if (open) editing_cursor.reset();
  while (open && !windows_.empty()) {
    Window& w = *windows_.back();
    // Runs through the saved cells in the order open stored them, row by row.
    std::size_t i = 0;
    for (int r = 0; r < w.rect.rows; ++r)
      for (int c = 0; c < w.rect.cols; ++c)
        *cell_at(cells_, w.rect.top + r, w.rect.left + c) = w.covered[i++];
    cursor = w.cursor_before;
    help_topic = w.topic_before;
    // Read before pop_back, which destroys the window w refers to.
    bool last = w.id == id;
    windows_.pop_back();
    if (last) break;
  }
  flush();
}

Window& Layer::current() {
  if (windows_.empty()) halt("NO OPEN SCREEN");
  return *windows_.back();
}

void Layer::flush() {
  platform_.display.show(cells_, editing_cursor.value_or(cursor));
}

int Layer::read_key() {
  flush();
  int key = platform_.keyboard.read_key();
  if (key == key::kTerminate) throw ProgramExit{};
  return key;
}

std::optional<int> Layer::peek_key() {
  flush();
  return platform_.keyboard.peek_key();
}

bool Layer::wait_for_key(int hundredths) {
  flush();
  return platform_.keyboard.wait_for_key(hundredths);
}

void Layer::tone(int hertz, int milliseconds) {
  flush();
  platform_.speaker.tone(hertz, milliseconds);
}

void Layer::alert_tone(int hertz, int milliseconds) {
  flush();
  platform_.speaker.alert_tone(hertz, milliseconds);
}

int Layer::this_year() {
  return program_today(platform_.clock).year;
}

void install(const platform::Platform& platform) {
  reset_program_today();
  the_layer = std::make_unique<Layer>(platform);
}

Layer& layer() {
  return *the_layer;
}

void halt(const std::string& error) {
  Layer& l = layer();
  std::string prompt = "Press any key to end the program";
  int width = static_cast<int>(std::max(error.size(), prompt.size())) + 4;
  // The prompt's 32 characters give at least width 36 and left column 23; the box takes rows 10 to
  // 14.
  Rect box{10, (platform::kScreenCols - width) / 2 + 1, 5, width};
  draw_box(l.cells(), box, 0x4F);
  write_cells(l.cells(), 11, box.left + 2, error, std::nullopt);
  write_cells(l.cells(), 13, box.left + 2, prompt, std::nullopt);
  l.editing_cursor = platform::Cursor{};
  // If the terminal goes away during this wait, read_key throws its own ProgramExit and the one
  // below is not reached.
  l.read_key();
  throw ProgramExit{kStoppedExitCode, error};
}

}  // namespace kithly::screen
