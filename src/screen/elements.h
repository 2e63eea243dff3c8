#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/colour.h"
#include "screen/picture.h"
#include "screen/var.h"

// A procedure's screen as data: its window and the elements painted and worked in it, in
// order. Rows and columns count from 1 inside the window. Texts are code page 437 bytes; the
// builders below take UTF-8.
namespace kithly::screen {

struct EntryOptions {
  bool required = false;      // cannot be left forward blank; stops the automatic advance
  bool upper = false;         // typed letters become capitals
  bool left_justify = false;  // leading blanks removed when completed
  bool number_lock = false;   // the keypad types digits (a terminal's keypad always does)
  bool auto_advance = false;  // typing into the last position completes the field
  bool overwrite = false;     // editing of this field starts in overwrite mode
  bool insert = false;        // editing of this field starts in insert mode
};

// A rectangle of blanks in its colour; with keep_characters only the colour changes.
struct Area {
  int row = 1, col = 1, height = 1, width = 1;
  Colour colour;
  bool keep_characters = false;
  int repeat = 0;  // the repeat it is painted through (1 = the screen's first), 0 none
};

// Lines of characters from row, col down; a character 0 leaves the cell underneath.
struct Text {
  int row = 1, col = 1;
  std::vector<std::string> lines;
  Colour colour;
  int repeat = 0;
};

// Occurrence k (from 0) of an element that names the repeat sits at
// row + row_step * (k mod down), col + col_step * (k div down). With an index variable the
// repeat is the row set of a scrolling list: displaying shows its display fields on the
// occurrence the index names (1 = the first).
struct Repeat {
  int down = 1, across = 1, row_step = 1, col_step = 0;
  Var index;
  int occurrences() const { return down * across; }
};

// Shows its variable through its picture when the procedure displays it.
struct DisplayField {
  int row = 1, col = 1;
  Picture picture;
  Var var;
  Colour colour;
  int repeat = 0;
};

// A field the user types into; without a picture it is a stop, which completes as soon as
// it becomes current.
struct EntryField {
  int row = 1, col = 1;
  Picture picture;
  Var var;
  EntryOptions options;
  Colour colour;
  Selected selected;
};

struct MenuItem {
  int row = 1, col = 1;
  std::string text;
  Colour colour;
  Selected selected;
  bool choose_at_once = false;  // a letter that reaches the item also chooses it
};

// A field of items, one highlighted; the choice variable holds the highlighted item's
// text. A value colour makes the variable's own field visible at row, col.
struct Menu {
  int row = 1, col = 1;
  Var choice;
  std::vector<MenuItem> items;
  bool wrap = true;
  std::optional<Colour> value_colour;
};

// Shows its prompt while it waits for one key.
struct PauseField {
  int row = 1, col = 1;
  std::string prompt;
  Colour colour;
};

// The selection bar of a scrolling list: one bar `height` rows high and `width` wide on the
// occurrences of its repeat; `index` is the list row (from 1) the bar is on.
struct ListField {
  int row = 1, col = 1;
  int repeat = 1;
  Var index;
  int height = 1, width = 1;
  Selected bar = selected_reverse();
};

// rows x cols characters of a text variable, one screen row per line.
struct TextBox {
  int row = 1, col = 1, rows = 1, cols = 1;
  Var var;
  Colour colour;
};

using Element = std::variant<Area, Text, Repeat, DisplayField, EntryField, Menu, PauseField,
                             ListField, TextBox>;

struct Position {
  int row = 1, col = 1;
};

struct ScreenDef {
  int rows = 25, cols = 80;    // 0 means the full 25 or 80
  std::optional<Position> at;  // none: placed by the cursor
  std::uint8_t colour = 0x07;
  bool keep_underneath = false;
  std::string help_id;
  std::vector<Element> elements;
};

// Screens: the whole 25 x 80 screen, or a window of rows x cols at a position (none: by the
// cursor). Set keep_underneath on the result for a screen that is not cleared.
ScreenDef full_screen(std::uint8_t colour, std::string help_id, std::vector<Element> elements);
ScreenDef window(int rows, int cols, std::optional<Position> at, std::uint8_t colour,
                 std::string help_id, std::vector<Element> elements);

// Builders that read like the screens' tables.
Element area(int row, int col, int height, int width, Colour colour);
// Recolours the rectangle and keeps its characters: shadows and dimming.
Element shade(int row, int col, int height, int width, Colour colour);
Element text(int row, int col, std::string_view utf8, Colour colour = {});
// Lines drawn from row, col down; blanks leave what is underneath, so labels and fields
// can be painted over the drawing in their own colours.
Element drawing(int row, int col, std::initializer_list<std::string_view> utf8_lines,
                Colour colour = {});
Element display(int row, int col, Picture picture, Var var, Colour colour = {});
Element entry(int row, int col, Picture picture, Var var, EntryOptions options = {},
              Colour colour = {}, Selected when_current = {});
Element stop(int row, int col);
Element menu(int row, int col, Var choice, std::vector<MenuItem> items);
MenuItem item(int row, int col, std::string_view utf8, Colour colour, Selected when_current,
              bool choose_at_once = false);
Element pause(int row, int col, std::string_view utf8_prompt, Colour colour = {});
Element repeat(int down, int across = 1, int row_step = 1, int col_step = 0, Var index = {});
// The area, text or display field painted once per occurrence of the screen's repeat
// number `repeat_number` (1 = the first repeat).
Element repeated(int repeat_number, Element element);
Element list(int row, int col, int repeat_number, Var index, int height, int width);
Element text_box(int row, int col, int rows, int cols, Var var, Colour colour = {});

}  // namespace kithly::screen
