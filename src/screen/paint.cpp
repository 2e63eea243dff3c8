#include <algorithm>

#include "screen/window.h"

namespace kithly::screen {
namespace {

class Painter {
 public:
  Painter(Window& w, CellGrid& cells, std::optional<std::uint8_t> forced)
      : w_(w), cells_(cells), forced_(forced) {}

  void run() {
    if (!w_.def.keep_underneath) fill_window();
    for (std::size_t i = 0; i < w_.def.elements.size(); ++i) {
      // Kept for the places recorded by paint(), which refer back to their element by this index.
      index_ = i;
      std::visit([this](const auto& e) { paint(e); }, w_.def.elements[i]);
    }
  }

 private:
  // Element positions count from 1 inside the window: with the window's top at row 5, element row
  // 1 is screen row 5.
  int abs_row(int row) const { return w_.rect.top + row - 1; }
  int abs_col(int col) const { return w_.rect.left + col - 1; }
  bool inside(int row, int col) const {
    return row >= w_.rect.top && row < w_.rect.top + w_.rect.rows && col >= w_.rect.left &&
           col < w_.rect.left + w_.rect.cols;
  }
  // Painting through this pointer clips to the window, so callers must test it before use.
  Cell* cell(int row, int col) { return inside(row, col) ? cell_at(cells_, row, col) : nullptr; }
  std::uint8_t attr_over(const Colour& c, std::uint8_t underneath) const {
    return forced_ ? *forced_ : c.over(underneath, w_.def.colour);
  }
  // The colour an element takes, judged at its first cell.
  std::uint8_t attr_at(const Colour& c, int row, int col) {
    Cell* at = cell(row, col);
    // A first cell outside the window has no attribute to judge by, so the window's own colour
    // stands in.
    return attr_over(c, at ? at->attr : w_.def.colour);
  }

  void fill_window() {
    std::uint8_t attr = forced_.value_or(w_.def.colour);
    for (int r = 0; r < w_.rect.rows; ++r)
      for (int c = 0; c < w_.rect.cols; ++c)
        if (Cell* at = cell(w_.rect.top + r, w_.rect.left + c)) *at = {' ', attr};
  }

  const Repeat* repeat_numbered(int repeat) const {
    // Repeats are numbered from 1 in the order of the definition, counting no other elements;
    // number 0 therefore finds none.
    int seen = 0;
    for (const Element& e : w_.def.elements)
      if (const auto* r = std::get_if<Repeat>(&e); r && ++seen == repeat) return r;
    return nullptr;
  }

  // Screen positions of the occurrences of element placed at row, col through `repeat`.
  std::vector<Position> occurrences(int repeat, int row, int col) const {
    const Repeat* r = repeat_numbered(repeat);
    // Without a repeat the element has one place, so callers can loop over the result in either
    // case.
    if (!r) return {{abs_row(row), abs_col(col)}};
    std::vector<Position> out;
    // Occurrences run down first, then across: with down = 3, k = 4 lies 4 % 3 = 1 row step down
    // and 4 / 3 = 1 column step across.
    for (int k = 0; k < r->occurrences(); ++k)
      out.push_back(
          {abs_row(row + r->row_step * (k % r->down)), abs_col(col + r->col_step * (k / r->down))});
    return out;
  }

  // Changes attributes only; characters already in the cells stay.
  void colour_run(int row, int col, int width, const Colour& c) {
    for (int i = 0; i < width; ++i)
      if (Cell* at = cell(row, col + i)) at->attr = attr_over(c, at->attr);
  }

  void paint(const Area& a) {
    for (Position p : occurrences(a.repeat, a.row, a.col))
      for (int r = 0; r < a.height; ++r)
        for (int c = 0; c < a.width; ++c)
          if (Cell* at = cell(p.row + r, p.col + c)) {
            at->attr = attr_over(a.colour, at->attr);
            if (!a.keep_characters) at->ch = ' ';
          }
  }

  void paint(const Text& t) {
    for (Position p : occurrences(t.repeat, t.row, t.col))
      for (std::size_t line = 0; line < t.lines.size(); ++line)
        for (std::size_t i = 0; i < t.lines[line].size(); ++i) {
          auto ch = static_cast<std::uint8_t>(t.lines[line][i]);
          Cell* at = cell(p.row + static_cast<int>(line), p.col + static_cast<int>(i));
          // A zero byte in the text is a hole: the cell keeps both its character and its colour.
          if (ch == 0 || !at) continue;
          *at = {ch, attr_over(t.colour, at->attr)};
        }
  }

  // Draws nothing, but std::visit needs an overload for each kind of element.
  void paint(const Repeat&) {}

  void paint(const DisplayField& d) {
    std::vector<Position> places = occurrences(d.repeat, d.row, d.col);
    for (Position p : places) colour_run(p.row, p.col, d.picture.width(), d.colour);
    const Repeat* r = repeat_numbered(d.repeat);
    // A repeated display whose index is not bound has its places coloured, but is not recorded as
    // a display.
    if (r && !r->index.bound()) return;
    // A copy, because `places` may be moved from below.
    Position p = places.front();
    DisplayPlace place;
    place.element = index_;
    place.row = p.row;
    place.col = p.col;
    place.width = d.picture.width();
    place.attr = attr_at(d.colour, p.row, p.col);
    if (r) {
      place.occurrences = std::move(places);
      place.index = r->index;
    }
    w_.displays.push_back(std::move(place));
  }

  void paint(const EntryField& e) {
    FieldPlace f = field(FieldPlace::Kind::entry, e.row, e.col);
    // The field is no wider than its variable, so the coloured run shows how much can be entered.
    f.width = entry_width(e);
    colour_run(f.row, f.col, f.width, e.colour);
    f.attr = attr_at(e.colour, f.row, f.col);
    // With a forced attribute the field looks the same selected or not.
    f.selected = forced_ ? *forced_ : e.selected.of(f.attr);
    w_.fields.push_back(std::move(f));
  }

  void paint(const Menu& m) {
    FieldPlace f = field(FieldPlace::Kind::menu, m.row, m.col);
    // The width comes from the choice variable, not from the items; show_value() pads the value to
    // it.
    f.width = static_cast<int>(m.choice.width());
    if (m.value_colour) {
      colour_run(f.row, f.col, f.width, *m.value_colour);
      f.attr = attr_at(*m.value_colour, f.row, f.col);
    }
    std::vector<ItemBox> boxes;
    for (const MenuItem& item : m.items) {
      ItemPlace place{abs_row(item.row), abs_col(item.col)};
      place.attr = attr_at(item.colour, place.row, place.col);
      place.selected = forced_ ? *forced_ : item.selected.of(place.attr);
      write_cells(cells_, place.row, place.col, item.text, place.attr);
      f.items.push_back(place);
      // Window coordinates serve here, since a shift common to all items changes neither their
      // distances nor their order.
      boxes.push_back({item.row, item.col, static_cast<int>(item.text.size())});
    }
    // Items, boxes and neighbours share one index, so the three must be filled in the same order.
    f.neighbours = menu_neighbours(boxes);
    w_.fields.push_back(std::move(f));
  }

  // Draws nothing: run_pause() puts the prompt up when the field is reached and takes it off
  // again.
  void paint(const PauseField& p) {
    FieldPlace f = field(FieldPlace::Kind::pause, p.row, p.col);
    f.width = static_cast<int>(p.prompt.size());
    f.attr = attr_at(p.colour, f.row, f.col);
    w_.fields.push_back(std::move(f));
  }

  // Nothing is painted here either; the occurrences and the size tell run_list() where the bar can
  // stand.
  void paint(const ListField& l) {
    FieldPlace f = field(FieldPlace::Kind::list, l.row, l.col);
    f.width = l.width;
    f.height = l.height;
    f.occurrences = occurrences(l.repeat, l.row, l.col);
    w_.fields.push_back(std::move(f));
  }

  void paint(const TextBox& t) {
    FieldPlace f = field(FieldPlace::Kind::text_box, t.row, t.col);
    f.width = t.cols;
    f.height = t.rows;
    // Each row is coloured by itself, so the part of the box that lies in the window is coloured
    // even if the rest does not.
    for (int r = 0; r < t.rows; ++r) colour_run(f.row + r, f.col, t.cols, t.colour);
    f.attr = attr_at(t.colour, f.row, f.col);
    w_.fields.push_back(std::move(f));
  }

  FieldPlace field(FieldPlace::Kind kind, int row, int col) const {
    FieldPlace f;
    f.kind = kind;
    f.element = index_;
    f.row = abs_row(row);
    f.col = abs_col(col);
    return f;
  }

  Window& w_;
  CellGrid& cells_;
  std::optional<std::uint8_t> forced_;
  std::size_t index_ = 0;
};

}  // namespace

int entry_width(const EntryField& field) {
  int width = field.picture.width();
  // A variable width of 0 sets no limit: a picture of 20 with a variable of 12 gives 12, with one
  // of 0 it stays 20.
  if (field.var.width() > 0) width = std::min(width, static_cast<int>(field.var.width()));
  return width;
}

bool Window::is_alert(int key) const {
  // Both ends of a range belong to it, so a single key is a range with first equal to last.
  return std::any_of(alerts.begin(), alerts.end(),
                     [key](const AlertRange& a) { return key >= a.first && key <= a.last; });
}

bool Window::is_leaving_alert(int key) const {
  return std::any_of(alerts.begin(), alerts.end(), [key](const AlertRange& a) {
    return a.leaves && key >= a.first && key <= a.last;
  });
}

void paint_window(Window& window, CellGrid& cells, std::optional<std::uint8_t> forced) {
  // Painter only appends, so without clearing, a second painting would list each field twice. The
  // new places also start afresh, without the earlier highlighted item.
  window.fields.clear();
  window.displays.clear();
  Painter(window, cells, forced).run();
}

}  // namespace kithly::screen
