/*
 * Runs a menu field, from highlighting the item named by the choice variable to leaving with a
 * way, a key and an item number. run_menu() reads keys and turns them into a target item, which
 * highlight() draws and stores; complete_menu() settles the same values without reading a key. Two
 * results are kept apart: the choice variable holds the highlighted item's text, while w.choice
 * holds the chosen item's number from 1, or 0 for none.
 */
#include "screen/fields.h"
#include "screen/sound.h"

namespace kithly::screen {
namespace {

const Menu& menu_of(const Window& w, const FieldPlace& f) {
  return std::get<Menu>(w.element_of(f));
}

// Trailing blanks are cut on both sides of a comparison, so a variable padded to its full width
// still matches a shorter item text.
std::string clipped(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The item whose text equals the choice variable, else the first.
int item_of_choice(const Menu& m) {
  std::string choice = clipped(m.choice.text());
  for (std::size_t i = 0; i < m.items.size(); ++i)
    if (clipped(m.items[i].text) == choice) return static_cast<int>(i);
  return 0;
}

void draw_item(Layer& l, const Menu& m, const FieldPlace& f, int i, bool highlighted) {
  const ItemPlace& place = f.items[static_cast<std::size_t>(i)];
  write_cells(l.cells(), place.row, place.col, m.items[static_cast<std::size_t>(i)].text,
              paint_attr(l, highlighted ? place.selected : place.attr));
}

void show_value(Layer& l, const Menu& m, const FieldPlace& f) {
  if (!m.value_colour) return;
  std::string value = m.choice.text();
  // Padding to the field's width wipes what is left of a longer value shown before; a value that
  // is too long is cut.
  value.resize(static_cast<std::size_t>(f.width), ' ');
  write_cells(l.cells(), f.row, f.col, value, paint_attr(l, f.attr));
}

void highlight(Layer& l, const Menu& m, FieldPlace& f, int i) {
  // The old item is drawn plain before the new one is drawn selected, so the result is also right
  // when both are the same item.
  draw_item(l, m, f, f.highlighted, false);
  f.highlighted = i;
  m.choice.set_text(m.items[static_cast<std::size_t>(i)].text);
  show_value(l, m, f);
  draw_item(l, m, f, i, true);
}

}  // namespace

Completion run_menu(Layer& l, Window& w, FieldPlace& f) {
  const Menu& m = menu_of(w, f);
  if (m.items.empty()) return {Completion::Way::forward, l.last_key};
  // This already writes the choice variable: a value that matches no item is replaced by the first
  // item's text before a key is read.
  highlight(l, m, f, item_of_choice(m));
  int count = static_cast<int>(m.items.size());
  // Takes the highlight off, but leaves the choice variable at the last highlighted text even when
  // `chosen` is 0, as after Esc.
  auto leave = [&](Completion::Way way, int key, int chosen) {
    w.choice = chosen;
    draw_item(l, m, f, f.highlighted, false);
    return Completion{way, key};
  };
  while (true) {
    FieldKey k = read_field_key(l, w);
    const Neighbours& n = f.neighbours[static_cast<std::size_t>(f.highlighted)];
    // -1 means no target. A Left or Right without a neighbour and a letter without a match keep
    // it, and end in the beep below.
    int to = -1;
    if (k.alert) return leave(Completion::Way::alert, k.code, f.highlighted + 1);
    switch (k.code) {
      case key::kUp:
        if (n.up < 0) return leave(Completion::Way::back, k.code, 0);
        to = n.up;
        break;
      case key::kDown:
        if (n.down < 0) return leave(Completion::Way::forward, k.code, 0);
        to = n.down;
        break;
      case key::kLeft:
        to = n.left;
        break;
      case key::kRight:
        to = n.right;
        break;
      case key::kHome:
        to = 0;
        break;
      case key::kEnd:
        to = count - 1;
        break;
      case key::kTab:
        if (f.highlighted == count - 1 && !m.wrap)
          return leave(Completion::Way::forward, k.code, 0);
        to = (f.highlighted + 1) % count;
        break;
      case key::kShiftTab:
        if (f.highlighted == 0 && !m.wrap) return leave(Completion::Way::back, k.code, 0);
        // Adding count first keeps the remainder from going negative: with 3 items, item 0 gives
        // (0 + 3 - 1) % 3 = 2, the last one.
        to = (f.highlighted + count - 1) % count;
        break;
      case key::kEnter:
        return leave(Completion::Way::forward, k.code, f.highlighted + 1);
      case key::kEsc:
        return leave(Completion::Way::back, k.code, 0);
      default:
        if (k.code >= 32 && k.code <= 255) {
          std::vector<std::string> texts;
          for (const MenuItem& item : m.items) texts.push_back(item.text);
          to = item_by_letter(texts, f.highlighted, static_cast<unsigned char>(k.code));
          // Such an item is highlighted first, so that the choice variable holds its text when the
          // menu is left.
          if (to >= 0 && m.items[static_cast<std::size_t>(to)].choose_at_once) {
            highlight(l, m, f, to);
            return leave(Completion::Way::forward, k.code, to + 1);
          }
        }
        break;
    }
    if (to < 0) {
      error_beep(l);
      continue;
    }
    highlight(l, m, f, to);
  }
}

void display_menu(Layer& l, Window& w, FieldPlace& f) {
  show_value(l, menu_of(w, f), f);
}

void complete_menu(Layer& l, Window& w, FieldPlace& f) {
  const Menu& m = menu_of(w, f);
  w.choice = 0;
  if (m.items.empty()) return;
  f.highlighted = item_of_choice(m);
  m.choice.set_text(m.items[static_cast<std::size_t>(f.highlighted)].text);
  show_value(l, m, f);
  w.choice = f.highlighted + 1;
}

}  // namespace kithly::screen
