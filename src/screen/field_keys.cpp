#include "screen/fields.h"
#include "screen/help.h"

namespace kithly::screen {

std::uint8_t paint_attr(const Layer& layer, std::uint8_t attr) {
  return layer.forced.value_or(attr);
}

FieldKey read_field_key(Layer& layer, Window& window) {
  while (true) {
    int code = layer.read_key();
    if (window.is_alert(code)) return {code, true, window.is_leaving_alert(code)};
    bool help_key = code == key::kF1 || code == key::kShiftF1;
    if (help_key && layer.help_topic.find_first_not_of(' ') != std::string::npos) {
      show_help(layer);
      continue;
    }
    return {code, false};
  }
}

void display_field(Layer& layer, Window& window, FieldPlace& field) {
  switch (field.kind) {
    case FieldPlace::Kind::entry:
      if (!is_stop(window, field)) display_entry(layer, window, field);
      return;
    case FieldPlace::Kind::menu:
      display_menu(layer, window, field);
      return;
    case FieldPlace::Kind::text_box:
      display_text_box(layer, window, field);
      return;
    case FieldPlace::Kind::pause:
    case FieldPlace::Kind::list:
      return;
  }
}

void update_field(Layer& layer, Window& window, FieldPlace& field) {
  switch (field.kind) {
    case FieldPlace::Kind::entry:
      if (!is_stop(window, field)) update_entry(layer, window, field);
      return;
    case FieldPlace::Kind::text_box:
      complete_text_box(layer, window, field);
      return;
    case FieldPlace::Kind::menu:
    case FieldPlace::Kind::pause:
    case FieldPlace::Kind::list:
      return;
  }
}

}  // namespace kithly::screen
