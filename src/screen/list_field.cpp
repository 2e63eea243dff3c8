/*
 * Runs the wait on a list page: it notes which rows show something, paints the bar on the current
 * row, reads a key and lets ListBar decide what follows. The bar's first row comes from the list's
 * index, which is written back on leaving, so moves inside the page do not touch it.
 */
#include "screen/list_field.h"

#include "screen/fields.h"
#include "screen/sound.h"

namespace kithly::screen {
namespace {

bool shows_something(const CellGrid& cells, Position p, int height, int width) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (const Cell* at = cell_at(cells, p.row + r, p.col + c); at && at->ch != ' ' && at->ch != 0)
        return true;
  return false;
}

// Puts the bar on a list row and takes it off again.
class BarPainter {
 public:
  // Saves the address and attribute of each cell under the bar, so the grid's cells must stay
  // where they are until the destructor writes the attributes back. Rows count from 1.
  BarPainter(Layer& l, const ListField& list, const FieldPlace& f, int row) {
    Position p = f.occurrences[static_cast<std::size_t>(row - 1)];
    for (int r = 0; r < f.height; ++r)
      for (int c = 0; c < f.width; ++c)
        if (Cell* at = cell_at(l.cells(), p.row + r, p.col + c)) {
          kept_.push_back({at, at->attr});
          at->attr = paint_attr(l, list.bar.of(at->attr));
        }
  }
  ~BarPainter() {
    for (auto& [cell, attr] : kept_) cell->attr = attr;
  }
  BarPainter(const BarPainter&) = delete;
  BarPainter& operator=(const BarPainter&) = delete;

 private:
  std::vector<std::pair<Cell*, std::uint8_t>> kept_;
};

}  // namespace

Completion run_list(Layer& l, Window& w, FieldPlace& f) {
  const ListField& list = std::get<ListField>(w.element_of(f));
  std::vector<bool> filled;
  for (Position p : f.occurrences)
    filled.push_back(shows_something(l.cells(), p, f.height, f.width));
  ListBar bar(std::move(filled), static_cast<int>(list.index.number()));
  // With no filled row no key is read; the layer's last key is handed on and the index stays as it
  // was.
  if (bar.empty()) return {Completion::Way::forward, l.last_key};
  while (true) {
    FieldKey k;
    {
      // The inner block takes the bar off as soon as the key is read, before the bar moves or the
      // field is left.
      BarPainter painted(l, list, f, bar.row());
      k = read_field_key(l, w);
    }
    if (k.alert) {
      list.index.set_number(bar.row());
      return {Completion::Way::alert, k.code};
    }
    switch (bar.key(k.code)) {
      case ListBar::Result::moved:
        continue;
      case ListBar::Result::ignored:
        error_beep(l);
        continue;
      case ListBar::Result::to_list:
        list.index.set_number(bar.row());
        return {Completion::Way::forward, k.code};
      case ListBar::Result::back:
        list.index.set_number(bar.row());
        return {Completion::Way::back, k.code};
    }
  }
}

}  // namespace kithly::screen
