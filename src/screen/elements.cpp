#include "screen/elements.h"

#include "screen/cell_glyphs.h"

namespace kithly::screen {

ScreenDef full_screen(std::uint8_t colour, std::string help_id, std::vector<Element> elements) {
  return window(25, 80, Position{1, 1}, colour, std::move(help_id), std::move(elements));
}

ScreenDef window(int rows, int cols, std::optional<Position> at, std::uint8_t colour,
                 std::string help_id, std::vector<Element> elements) {
  // Whatever has no parameter keeps its default, so keep_underneath is false until the caller sets
  // it on the result.
  ScreenDef s;
  s.rows = rows;
  s.cols = cols;
  s.at = at;
  s.colour = colour;
  s.help_id = std::move(help_id);
  s.elements = std::move(elements);
  return s;
}

Element area(int row, int col, int height, int width, Colour colour) {
  return Area{row, col, height, width, colour};
}

Element shade(int row, int col, int height, int width, Colour colour) {
  return Area{row, col, height, width, colour, true};
}

Element text(int row, int col, std::string_view utf8, Colour colour) {
  return Text{row, col, {cell_glyphs(utf8)}, colour};
}

Element drawing(int row, int col, std::initializer_list<std::string_view> utf8_lines,
                Colour colour) {
  Text t{row, col, {}, colour};
  for (std::string_view line : utf8_lines) {
    std::string bytes = cell_glyphs(line);
    for (char& c : bytes)
      if (c == ' ') c = 0;
    t.lines.push_back(std::move(bytes));
  }
  return t;
}

Element display(int row, int col, Picture picture, Var var, Colour colour) {
  return DisplayField{row, col, std::move(picture), var, colour};
}

Element entry(int row, int col, Picture picture, Var var, EntryOptions options, Colour colour,
              Selected when_current) {
  return EntryField{row, col, std::move(picture), var, options, colour, when_current};
}

Element stop(int row, int col) {
  // The picture stays default-constructed, and that alone makes this entry a stop: is_stop tests
  // picture.none().
  EntryField e;
  e.row = row;
  e.col = col;
  return e;
}

Element menu(int row, int col, Var choice, std::vector<MenuItem> items) {
  Menu m;
  m.row = row;
  m.col = col;
  m.choice = choice;
  m.items = std::move(items);
  return m;
}

MenuItem item(int row, int col, std::string_view utf8, Colour colour, Selected when_current,
              bool choose_at_once) {
  return MenuItem{row, col, cell_glyphs(utf8), colour, when_current, choose_at_once};
}

Element pause(int row, int col, std::string_view utf8_prompt, Colour colour) {
  return PauseField{row, col, cell_glyphs(utf8_prompt), colour};
}

Element repeat(int down, int across, int row_step, int col_step, Var index) {
  return Repeat{down, across, row_step, col_step, index};
}

Element repeated(int repeat_number, Element element) {
  // get_if gives null for the kinds the element does not hold, so at most one of these assignments
  // happens; an element of another kind comes back unchanged.
  if (auto* a = std::get_if<Area>(&element)) a->repeat = repeat_number;
  if (auto* t = std::get_if<Text>(&element)) t->repeat = repeat_number;
  if (auto* d = std::get_if<DisplayField>(&element)) d->repeat = repeat_number;
  return element;
}

Element list(int row, int col, int repeat_number, Var index, int height, int width) {
  return ListField{row, col, repeat_number, index, height, width};
}

Element text_box(int row, int col, int rows, int cols, Var var, Colour colour) {
  return TextBox{row, col, rows, cols, var, colour};
}

}  // namespace kithly::screen
