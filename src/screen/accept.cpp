#include <algorithm>

#include "screen/fields.h"
#include "screen/screen.h"

// The accept: the user works in the current field until it completes forward, an alert key
// is pressed, or a move back reaches a stop (or goes back from field 1). A move back onto a
// visible field goes on there without returning. The next accept starts on the field after
// the one completed (the last field stays current), unless the procedure selects another.
namespace kithly::screen {
namespace {

Completion run_field(Layer& l, Window& w, FieldPlace& f) {
  switch (f.kind) {
    case FieldPlace::Kind::entry:
      return run_entry(l, w, f);
    case FieldPlace::Kind::menu:
      return run_menu(l, w, f);
    case FieldPlace::Kind::pause:
      return run_pause(l, w, f);
    case FieldPlace::Kind::list:
      return run_list(l, w, f);
    case FieldPlace::Kind::text_box:
      return run_text_box(l, w, f);
  }
  return {};
}

// Completes the field as Enter would during the automatic advance; false when it refuses.
bool complete_by_itself(Layer& l, Window& w, FieldPlace& f) {
  switch (f.kind) {
    case FieldPlace::Kind::entry:
      return is_stop(w, f) || complete_entry(l, w, f);
    case FieldPlace::Kind::menu:
      complete_menu(l, w, f);
      return true;
    case FieldPlace::Kind::text_box:
      complete_text_box(l, w, f);
      return true;
    case FieldPlace::Kind::pause:
    case FieldPlace::Kind::list:
      return true;
  }
  return true;
}

void completed(Window& w, int number) {
  w.completed = number;
  w.next = std::min(number + 1, w.field_count());
}

void run_accept(Layer& l, Window& w) {
  w.choice = 0;
  if (w.fields.empty()) {
    w.completed = 0;
    l.last_key = l.read_key();
    return;
  }
  w.next = std::clamp(w.next, 1, w.field_count());
  while (true) {
    FieldPlace& f = w.field(w.next);
    if (w.advancing) {
      if (complete_by_itself(l, w, f)) {
        l.last_key = 0;
        completed(w, w.next);
        if (w.completed == w.field_count()) w.advancing = false;
        return;
      }
      w.advancing = false;
    }
    if (is_stop(w, f)) {
      completed(w, w.next);
      return;
    }
    Completion c = run_field(l, w, f);
    l.last_key = c.key;
    if (c.way != Completion::Way::back) {
      completed(w, w.next);
      return;
    }
    if (w.next == 1) {
      w.completed = 1;
      return;
    }
    --w.next;
    if (is_stop(w, w.field(w.next))) {
      completed(w, w.next);
      return;
    }
  }
}

}  // namespace

void accept() {
  Layer& l = layer();
  run_accept(l, l.current());
  l.flush();
}

}  // namespace kithly::screen
