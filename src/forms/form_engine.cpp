#include "forms/form_engine.h"

#include <variant>

#include "book/action.h"
#include "book/globals.h"
#include "book/keys_repair.h"
#include "screen/screen.h"
#include "store/file_errors.h"

namespace kithly::forms {
namespace {

using book::ACTION;
using book::FORM_MESSAGE;

constexpr std::size_t kWriteErrorWidth = 32;
// The save is in the redo log, though the file would not take it now.
constexpr std::string_view kSavedForNextStartText = "Saved: applied at the next start";

// The count must agree with the screen's own field numbers, because both loops find their last
// stops from it. Texts, drawings and display fields take no number.
int count_fields(const screen::ScreenDef& def) {
  int n = 0;
  for (const screen::Element& e : def.elements) {
    bool field =
        std::holds_alternative<screen::EntryField>(e) || std::holds_alternative<screen::Menu>(e) ||
        std::holds_alternative<screen::PauseField>(e) ||
        std::holds_alternative<screen::ListField>(e) || std::holds_alternative<screen::TextBox>(e);
    if (field) ++n;
  }
  return n;
}

// While F10 advances forward the form does not stop to refresh its display fields.
bool advancing_forward() {
  // Key 0 is what an F10 advance reports. Field 1 is left out, so a form is refreshed there in any
  // case.
  return screen::field_number() > 1 && screen::last_key() == 0 &&
         screen::next_field() > screen::field_number();
}

void set_keys(const std::vector<KeyAction>& keys) {
  screen::alert();
  screen::alert(key::kF10);
  screen::alert_leaving(key::kF4);  // F4 saves nothing, so nothing typed can hold it back
  for (const KeyAction& k : keys) screen::alert(k.key);
}

// Several actions may name the same field; they run in list order.
void run_field_action(const std::vector<FieldAction>& actions, int field) {
  for (const FieldAction& a : actions)
    if (a.field == field && a.run) a.run();
}

const KeyAction* key_action(const std::vector<KeyAction>& keys, int key) {
  for (const KeyAction& k : keys)
    if (k.key == key) return &k;
  return nullptr;
}

std::string_view action_message(int action) {
  switch (action) {
    case book::kAdd:
      return "Record will be Added";
    case book::kChange:
      return "Record will be Changed";
    case book::kDelete:
      return "Press Enter to Delete";
    default:
      return {};
  }
}

std::string what_was_done(int action, const std::string& file_name) {
  switch (action) {
    case book::kAdd:
      return "Adding to " + file_name;
    case book::kChange:
      return "Changing " + file_name;
    case book::kDelete:
      return "Deleting from " + file_name;
    default:
      return {};
  }
}

enum class AfterSave { go_on, leave };

AfterSave save(const Form& form) {
  store::KeyedFile& file = form.file();
  int code = form.write ? form.write(file) : book::write_as_action(file);
  // The record is stored; its keys, found damaged, are rebuilt before anything reads them.
  if (code == store::error::kRebuildKeys && book::rebuild_keys_now(file)) code = 0;
  const std::string text =
      code == file.error_code() ? file.error_text() : store::error_text_of(code);
  if (code == store::error::kDuplicateKey) {
    FORM_MESSAGE = text;
    screen::select(screen::Relative::current);  // ends an advance
    screen::select(2);
    return AfterSave::go_on;
  }
  if (code == store::error::kSavedForNextStart)
    screen::stop(kSavedForNextStartText);
  else if (code != store::error::kNone)
    screen::stop(write_error_text(text, ACTION, form.file_name));
  ACTION = book::kDone;
  return AfterSave::leave;
}

bool confirms(int key) {
  return key == key::kEnter || key == key::kF10 || key == 0;
}

}  // namespace

void show_fields() {
  screen::display();
}

// "Error: " takes 7 of the 32 characters. With "Changing NAMES" (14) and the space before it, 10
// are left for the error text; a longer one cuts into the file name.
std::string write_error_text(const std::string& error_text, int action,
                             const std::string& file_name) {
  std::string text = "Error: " + error_text + " " + what_was_done(action, file_name);
  if (text.size() > kWriteErrorWidth) text.resize(kWriteErrorWidth);
  return text;
}

void run_form(const Form& form) {
  // The category form has four fields, so its save stop is 3 and its delete stop 4.
  const int save_stop = count_fields(form.screen) - 1;
  const int delete_stop = save_stop + 1;
  // The save stop deletes only after Enter at the delete stop; a move back from the delete
  // stop also lands on the save stop, and leaves the form instead.
  bool delete_confirmed = false;
  // Never read, but held so that the window lasts until one of the returns below.
  screen::ScreenHandle handle = screen::open_screen(form.screen);
  screen::display();
  while (true) {
    // Centred before the refresh, which puts it on the screen.
    FORM_MESSAGE = screen::centre(FORM_MESSAGE.view(), 30);
    if (!advancing_forward() && form.refresh) form.refresh();
    set_keys(form.keys);
    screen::accept();
    const int key = screen::last_key();
    // The form's own keys are tested first, so one that listed F4 or F10 would replace the meaning
    // given below.
    if (const KeyAction* k = key_action(form.keys, key)) {
      k->run();
      continue;
    }
    if (key == key::kF4) return;
    // Set ahead of the save, so that a duplicate-key text written there replaces it and is still
    // in place for the next pass.
    if (std::string_view m = action_message(ACTION); !m.empty()) FORM_MESSAGE = m;
    if (key == key::kF10) {
      // The advance completes the following fields through this same loop, so their actions and
      // the save check still run.
      screen::advance_from_current();
      continue;
    }
    const int field = screen::field_number();
    if (field == 1) {
      if (key == key::kEsc) return;
      // A deletion skips the data fields. In the category form the path is 1, 4, then back to 3,
      // where the record is removed.
      if (ACTION == book::kDelete) screen::select(delete_stop);
    } else if (field == save_stop) {
      if (ACTION == book::kDelete && !delete_confirmed) return;
      if (form.may_save && !form.may_save()) {
        screen::select(screen::Relative::current);  // ends an advance
        screen::select(2);
        continue;
      }
      if (save(form) == AfterSave::leave) return;
    } else if (field == delete_stop) {
      if (confirms(key)) {
        delete_confirmed = true;
        // The write is left to the save stop, so a deletion passes the same may_save check as an
        // add or a change.
        screen::select(save_stop);
      } else {
        screen::beep();
        screen::select(delete_stop);
      }
    } else {
      run_field_action(form.fields, field);
    }
  }
}

void run_dialog(const Dialog& dialog) {
  // The date dialog has three fields: 2 takes the date and 3 ends it.
  const int last = count_fields(dialog.screen);
  screen::ScreenHandle handle = screen::open_screen(dialog.screen);
  screen::display();
  while (true) {
    if (dialog.top_of_pass) dialog.top_of_pass();
    set_keys({});
    screen::accept();
    const int key = screen::last_key();
    if (key == key::kF4) return;
    if (key == key::kF10) {
      screen::advance_from_current();
      continue;
    }
    const int field = screen::field_number();
    if (field == 1) {
      // Leaving by Esc or F4 does not touch ACTION, which lets a caller tell it from the default
      // finish.
      if (key == key::kEsc) return;
    } else if (field == last) {
      if (!dialog.finish) {
        ACTION = book::kDone;
        return;
      }
      // A finish that returns false keeps the dialog open for another pass.
      if (dialog.finish()) return;
    } else {
      run_field_action(dialog.fields, field);
    }
  }
}

}  // namespace kithly::forms
