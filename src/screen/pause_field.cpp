#include "screen/fields.h"
#include "screen/overlay.h"

namespace kithly::screen {

Completion run_pause(Layer& l, Window& w, FieldPlace& f) {
  const PauseField& p = std::get<PauseField>(w.element_of(f));
  Overlay under_prompt(l, {f.row, f.col, 1, f.width});
  write_cells(l.cells(), f.row, f.col, p.prompt, paint_attr(l, f.attr));
  // Nothing is typed into a pause: no cursor is left showing where a procedure last put it.
  l.editing_cursor = platform::Cursor{};
  FieldKey k = read_field_key(l, w);
  l.editing_cursor.reset();
  if (!k.alert && (k.code == key::kEsc || k.code == key::kUp))
    return {Completion::Way::back, k.code};
  return {k.alert ? Completion::Way::alert : Completion::Way::forward, k.code};
}

}  // namespace kithly::screen
