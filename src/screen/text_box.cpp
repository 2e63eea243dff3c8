/*
 * Runs a text field of several rows whose content is read from the screen cells, edited in a
 * TextEditor and drawn again before each key. The variable is set when the field completes in any
 * way but back. One string carries all rows, `width` characters each, one after the other without
 * separators.
 */
#include "screen/fields.h"
#include "screen/sound.h"
#include "screen/text_editor.h"

namespace kithly::screen {
namespace {

const TextBox& box_of(const Window& w, const FieldPlace& f) {
  return std::get<TextBox>(w.element_of(f));
}

std::string shown_text(Layer& l, const FieldPlace& f) {
  std::string text;
  for (int r = 0; r < f.height; ++r) text += read_cells(l.cells(), f.row + r, f.col, f.width);
  return text;
}

void draw(Layer& l, const FieldPlace& f, std::string_view text, std::uint8_t attr) {
  for (int r = 0; r < f.height; ++r)
    write_cells(
        l.cells(), f.row + r, f.col,
        text.substr(static_cast<std::size_t>(r * f.width), static_cast<std::size_t>(f.width)),
        paint_attr(l, attr));
}

}  // namespace

Completion run_text_box(Layer& l, Window& w, FieldPlace& f) {
  const TextBox& box = box_of(w, f);
  std::string shown = shown_text(l, f);
  TextEditor editor(shown, f.height, f.width, l.insert_mode);
  // Every return from the loop goes through here, so the editing cursor is dropped and the final
  // text drawn each time.
  auto finish = [&](Completion c, std::string_view text) {
    l.editing_cursor.reset();
    draw(l, f, text, f.attr);
    if (c.way != Completion::Way::back) box.var.set_text(text);
    return c;
  };
  while (true) {
    draw(l, f, editor.text(), f.attr);
    l.editing_cursor = platform::Cursor{
        editor.insert() ? platform::CursorShape::insert : platform::CursorShape::overwrite,
        f.row + editor.row(), f.col + editor.col()};
    FieldKey k = read_field_key(l, w);
    // Tested before the editor sees the key, so an alert key never changes the text.
    if (k.alert) return finish({Completion::Way::alert, k.code}, editor.text());
    TextEditor::Result r = editor.key(k.code);
    l.insert_mode = editor.insert();
    switch (r) {
      case TextEditor::Result::edited:
        break;
      case TextEditor::Result::refused:
        error_beep(l);
        break;
      case TextEditor::Result::forward:
        return finish({Completion::Way::forward, k.code}, editor.text());
      case TextEditor::Result::back:
        // Leaving backwards draws the starting text again, which discards the edits.
        return finish({Completion::Way::back, k.code}, shown);
    }
  }
}

void complete_text_box(Layer& l, Window& w, FieldPlace& f) {
  box_of(w, f).var.set_text(shown_text(l, f));
}

void display_text_box(Layer& l, Window& w, FieldPlace& f) {
  std::string text = box_of(w, f).var.text();
  // Cut or padded to the whole box, since draw() takes a substr at each row's start and that
  // throws past the end.
  text.resize(static_cast<std::size_t>(f.width * f.height), ' ');
  draw(l, f, text, f.attr);
}

}  // namespace kithly::screen
