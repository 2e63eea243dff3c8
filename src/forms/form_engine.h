#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/elements.h"
#include "store/keyed_file.h"

// The update-form engine. A form is its screen plus a short list of actions; the engine runs
// the field-entry loop that every form shares.
//
// A full form's fields are: 1 the entry stop (a stop), then the data fields, then the save
// stop (a stop) and last the delete stop (a pause with an empty prompt). Its caller sets
// ACTION (1 add, 2 change, 3 delete) and the file's record buffer; the form returns with
// ACTION 0 once it has written (or reported a failed write), and with ACTION as it was when
// the user leaves with F4 or Esc.
//
//   void CATEGORY_FRM() {
//     forms::run_form({
//         .screen = category_form_screen(),
//         .file = book::CATEGORY,
//         .file_name = "CATEGORY",
//         .fields = {{2, book::three_tone_cue}},
//     });
//   }
//
// A dialog form writes no file: 1 the entry stop, the data fields, and a last stop whose
// action ends the form.
namespace kithly::forms {

// Runs when its field is completed forward: by Enter or another forward key, by filling up
// under auto-advance, or by the F10 advance. A move back runs nothing.
struct FieldAction {
  int field = 0;
  std::function<void()> run;
};

// A key of the form's own that ends field entry (as F5 opens the memo); after its action the
// loop starts its next pass.
struct KeyAction {
  int key = 0;
  std::function<void()> run;
};

// Shows every field and display field from its variable: the message line and the computed
// texts, as the refresh step of most forms does.
void show_fields();

struct Form {
  screen::ScreenDef screen;
  store::KeyedFile& (*file)() = nullptr;  // written at the save stop
  std::string file_name = {};             // as the write-error texts name it: "NAMES"
  // Stores the record as ACTION asks, in place of the file's add, put or remove; the error
  // code of the write. Empty for the file's own. The forms of a person keep the card store
  // beside NAMES this way; tests give the outcomes a file cannot.
  std::function<int(store::KeyedFile&)> write = {};
  std::vector<KeyAction> keys = {};
  std::vector<FieldAction> fields = {};
  // Asked at the save stop before the write: false writes nothing, and the form goes back to
  // its first data field (the check has told the user why).
  std::function<bool()> may_save = {};
  // Before each field is entered (except while F10 advances forward): puts FORM_MESSAGE in
  // the message line and recomputes the display fields.
  std::function<void()> refresh = show_fields;
};

void run_form(const Form& form);

struct Dialog {
  screen::ScreenDef screen;
  std::vector<FieldAction> fields = {};
  // At the top of each pass: fills the display fields.
  std::function<void()> top_of_pass = {};
  // The last stop's action: true leaves the form. By default it sets ACTION to 0 and leaves.
  std::function<bool()> finish = {};
};

void run_dialog(const Dialog& dialog);

// "Error: " + the error text + " " + what was done ("Adding to NAMES"), cut to 32
// characters: the stop text of a failed write.
std::string write_error_text(const std::string& error_text, int action,
                             const std::string& file_name);

}  // namespace kithly::forms
