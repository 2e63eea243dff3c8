#include "screen/editor.h"
#include "screen/fields.h"
#include "screen/sound.h"

namespace kithly::screen {
namespace {

const EntryField& entry_of(const Window& w, const FieldPlace& f) {
  return std::get<EntryField>(w.element_of(f));
}

// Keeps the width by refilling with blanks on the right: "  AB " becomes "AB   ". An all-blank
// text is erased whole and refilled.
std::string left_justified(std::string text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t width = text.size();
  text.erase(0, first == std::string::npos ? text.size() : first);
  text.resize(width, ' ');
  return text;
}

// Blank as the field's value: no text, or a date or number of 0.
bool value_blank(const Picture& picture, std::string_view text, int this_year) {
  // Both branches read into a local, so testing for blank leaves the field's own variable alone.
  if (picture.kind() == Picture::Kind::text || picture.kind() == Picture::Kind::pattern) {
    std::string value;
    picture.read(text, Var(value), this_year);
    return value.find_first_not_of(' ') == std::string::npos;
  }
  std::int32_t number = 0;
  picture.read(text, Var(number), this_year);
  return number == 0;
}

void draw(Layer& l, const FieldPlace& f, std::string_view text, std::uint8_t attr) {
  // Cut to the field's width so that a longer text cannot run into the cells to its right.
  write_cells(l.cells(), f.row, f.col, text.substr(0, static_cast<std::size_t>(f.width)),
              paint_attr(l, attr));
}

// Stores the text in the variable and shows the value as the picture gives it back.
void commit(Layer& l, const Window& w, const FieldPlace& f, std::string text) {
  // Justifying comes before the read so that the variable gets the justified text; drawing then
  // formats the variable, not the text, so the screen shows what was stored.
  const EntryField& e = entry_of(w, f);
  if (e.options.left_justify) text = left_justified(std::move(text));
  e.picture.read(text, e.var, l.this_year());
  draw(l, f, e.picture.format(e.var), f.attr);
}

bool starts_in_insert(const Layer& l, const EntryOptions& options) {
  // Overwrite wins when both options are set; with neither, the field takes the mode the layer
  // remembers.
  if (options.overwrite) return false;
  if (options.insert) return true;
  return l.insert_mode;
}

}  // namespace

bool is_stop(const Window& window, const FieldPlace& field) {
  // The kind is tested first because std::get in entry_of throws for any other element.
  return field.kind == FieldPlace::Kind::entry && entry_of(window, field).picture.none();
}

Completion run_entry(Layer& l, Window& w, FieldPlace& f) {
  const EntryField& e = entry_of(w, f);
  std::string shown = read_cells(l.cells(), f.row, f.col, f.width);
  EditRules rules{e.picture.edit_positions(), {}, e.options.upper, e.options.auto_advance};
  const Picture& picture = e.picture;
  rules.accepts = [&picture](unsigned char c) { return picture.accepts(c); };
  rules.typing_replaces = picture.typed_over_whole();
  while (!rules.positions.empty() && rules.positions.back() >= f.width) rules.positions.pop_back();
  bool own_mode = e.options.overwrite || e.options.insert;
  Editor editor(picture.edit_text(shown), std::move(rules), starts_in_insert(l, e.options));
  const Editor as_opened = editor;

  auto finish = [&](Completion c) {
    // There is one cursor: it stays where the editing left it, and the next window without
    // a position is placed by it. Only whether it shows is the procedure's.
    l.cursor.row = l.editing_cursor->row;
    l.cursor.col = l.editing_cursor->col;
    l.editing_cursor.reset();
    return c;
  };
  while (true) {
    draw(l, f, editor.text(), f.selected);
    l.editing_cursor = platform::Cursor{
        editor.insert() ? platform::CursorShape::insert : platform::CursorShape::overwrite, f.row,
        f.col + editor.cursor()};
    FieldKey k = read_field_key(l, w);
    // A text the picture cannot read (a date that does not exist) is never stored: the field
    // keeps its value and waits.
    auto unreadable = [&] {
      if (picture.readable(editor.text(), l.this_year())) return false;
      error_beep(l);
      editor = as_opened;
      return true;
    };
    if (k.alert) {
      if (k.leaves && !picture.readable(editor.text(), l.this_year())) {
        draw(l, f, shown, f.attr);
        return finish({Completion::Way::alert, k.code});
      }
      if (unreadable()) continue;
      commit(l, w, f, editor.text());
      return finish({Completion::Way::alert, k.code});
    }
    Editor::Result r = editor.key(k.code);
    if (!own_mode) l.insert_mode = editor.insert();
    switch (r) {
      case Editor::Result::edited:
        break;
      case Editor::Result::refused:
        error_beep(l);
        break;
      case Editor::Result::forward:
        if (unreadable()) break;
        if (e.options.required && value_blank(picture, editor.text(), l.this_year())) {
          error_beep(l);
          break;
        }
        commit(l, w, f, editor.text());
        return finish({Completion::Way::forward, k.code});
      case Editor::Result::back:
        draw(l, f, shown, f.attr);
        return finish({Completion::Way::back, k.code});
    }
  }
}

bool complete_entry(Layer& l, Window& w, FieldPlace& f) {
  const EntryField& e = entry_of(w, f);
  std::string shown = read_cells(l.cells(), f.row, f.col, f.width);
  if (e.options.required && value_blank(e.picture, shown, l.this_year())) return false;
  l.cursor.row = f.row;  // completed as by Enter on its first place
  l.cursor.col = f.col;
  commit(l, w, f, shown);
  return true;
}

void display_entry(Layer& l, Window& w, FieldPlace& f) {
  const EntryField& e = entry_of(w, f);
  draw(l, f, e.picture.format(e.var), f.attr);
}

void update_entry(Layer& l, Window& w, FieldPlace& f) {
  entry_of(w, f).picture.read(read_cells(l.cells(), f.row, f.col, f.width), entry_of(w, f).var,
                              l.this_year());
}

}  // namespace kithly::screen
