#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "screen/layer.h"
#include "screen/window.h"

// The kinds of field: how each one waits for keys, completes by itself during the automatic
// advance, and shows or takes back its variable.
namespace kithly::screen {

struct Completion {
  enum class Way : std::uint8_t { forward, back, alert };
  Way way = Way::forward;
  int key = 0;
};

// The next key for a waiting field. Help keys show help and are never seen by the field
// (when there is a help topic); alert keys are marked.
struct FieldKey {
  int code = 0;
  bool alert = false;
  bool leaves = false;  // an alert key that leaves (alert_leaving)
};
FieldKey read_field_key(Layer& layer, Window& window);

// The attribute things are painted in: the forced colour when one is in force.
std::uint8_t paint_attr(const Layer& layer, std::uint8_t attr);

bool is_stop(const Window& window, const FieldPlace& field);

Completion run_entry(Layer& layer, Window& window, FieldPlace& field);
Completion run_menu(Layer& layer, Window& window, FieldPlace& field);
Completion run_pause(Layer& layer, Window& window, FieldPlace& field);
Completion run_list(Layer& layer, Window& window, FieldPlace& field);
Completion run_text_box(Layer& layer, Window& window, FieldPlace& field);

// Completes the field as Enter would, without a key; false when the field refuses (a
// required field that is blank).
bool complete_entry(Layer& layer, Window& window, FieldPlace& field);
void complete_menu(Layer& layer, Window& window, FieldPlace& field);
void complete_text_box(Layer& layer, Window& window, FieldPlace& field);

// Shows the field's variable in it, or copies what it shows into its variable.
void display_field(Layer& layer, Window& window, FieldPlace& field);
void update_field(Layer& layer, Window& window, FieldPlace& field);
void display_entry(Layer& layer, Window& window, FieldPlace& field);
void update_entry(Layer& layer, Window& window, FieldPlace& field);
void display_menu(Layer& layer, Window& window, FieldPlace& field);
void display_text_box(Layer& layer, Window& window, FieldPlace& field);

}  // namespace kithly::screen
