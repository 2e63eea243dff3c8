#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/elements.h"
#include "screen/grid.h"
#include "screen/menu_layout.h"
#include "screen/placement.h"

// An open screen: its description, where it is, what it covers, and the state of its fields.
namespace kithly::screen {

struct ItemPlace {
  int row = 1, col = 1;  // on the screen
  std::uint8_t attr = 0, selected = 0;
};

// A field as painted: its kind, its element and where it lies on the screen.
struct FieldPlace {
  enum class Kind : std::uint8_t { entry, menu, pause, list, text_box };
  Kind kind = Kind::entry;
  std::size_t element = 0;
  int row = 1, col = 1;
  int width = 0, height = 1;
  std::uint8_t attr = 0, selected = 0;
  std::vector<ItemPlace> items;        // menu
  std::vector<Neighbours> neighbours;  // menu
  int highlighted = 0;                 // menu
  std::vector<Position> occurrences;   // list: top left of each list row on the screen
};

struct DisplayPlace {
  std::size_t element = 0;
  int row = 1, col = 1, width = 0;
  std::uint8_t attr = 0;
  std::vector<Position> occurrences;  // in a repeat with an index: where each one is
  Var index;
};

struct AlertRange {
  int first = 0, last = 0;
  bool leaves = false;  // ends the entry even over a text the field cannot read
};

struct Window {
  int id = 0;
  ScreenDef def;
  Rect rect;
  std::vector<Cell> covered;  // the cells under the window, put back on close
  platform::Cursor cursor_before;
  std::string topic_before;
  std::vector<FieldPlace> fields;  // field n is fields[n - 1]
  std::vector<DisplayPlace> displays;

  int next = 1;       // the field the next accept starts on
  int completed = 0;  // the field the last accept completed
  int choice = 0;
  bool advancing = false;
  std::vector<AlertRange> alerts;

  int field_count() const { return static_cast<int>(fields.size()); }
  FieldPlace& field(int number) { return fields[static_cast<std::size_t>(number - 1)]; }
  const Element& element_of(const FieldPlace& f) const { return def.elements[f.element]; }
  bool is_alert(int key) const;
  bool is_leaving_alert(int key) const;
};

// Fills the window (unless it keeps what is underneath) and paints its elements in order,
// working out where each field lies and in which colours. A forced colour replaces every
// attribute.
void paint_window(Window& window, CellGrid& cells, std::optional<std::uint8_t> forced);

// Width of an entry field: its picture's, or its variable's when that is shorter.
int entry_width(const EntryField& field);

}  // namespace kithly::screen
