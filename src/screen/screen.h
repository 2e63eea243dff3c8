#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/key_codes.h"
#include "screen/elements.h"
#include "screen/layer.h"
#include "screen/program_exit.h"
#include "screen/sound.h"

// The screen layer as the procedures call it. Every interactive procedure opens its screen,
// loops on accept(), tests last_key() and then field_number(), acts, and selects the next
// field; its screen closes when the handle goes out of scope at the procedure's return.
// Rows and columns are those of the current window, counted from 1.
namespace kithly::screen {

// Closes its window when destroyed; the caller's screen comes back exactly as it was.
class [[nodiscard]] ScreenHandle {
 public:
  explicit ScreenHandle(int id) : id_(id) {}
  ScreenHandle(ScreenHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  ScreenHandle& operator=(ScreenHandle&&) = delete;
  ~ScreenHandle();

 private:
  int id_;
};

// Opens and paints the screen over whatever is shown; field 1 becomes current, the last
// key becomes 0 and the screen's help id the help topic.
ScreenHandle open_screen(ScreenDef def);

// Shows a text (code page 437 bytes), in the forced colour when one is in force, else in
// the window's colour.
void show(int row, int col, std::string_view text);
// Fills with blanks, in the forced colour when one is in force, else keeping the colours.
void blank();
void blank(int row, int col, int rows, int cols);

// Everything painted from now on takes this one colour (foreground 16 and up blinks).
void force_colour(int foreground, int background);
void release_colour();

void hide_cursor();
void place_cursor(int row, int col);

// Shows fields first..last from their variables (all fields and display fields when
// omitted; a display field of a repeat with an index shows on the occurrence the index
// names).
void display();
void display(int first, int last);
// Copies what every field shows into its variable.
void update();
// Copies what the field just completed shows into its variable.
void update_current();

enum class Relative { current, previous, next };
// The next accept starts on this field; `current` is the field just completed.
void select(int field);
void select(Relative where);
// Starts the automatic advance: from the current field on, each field completes by itself
// as if Enter were pressed (last key 0) until a required field is blank, the procedure
// selects the field just completed, or the last field has completed.
void select();
// What F10 means in every procedure: take every field's value from the screen, select the
// current field, then start the automatic advance from it.
void advance_from_current();

// Lets the user work in the current field until it completes.
void accept();
// The field the last accept completed, and the key that ended it.
int field_number();
// The field the next accept starts on (where an automatic advance is heading).
int next_field();
int last_key();
// The item chosen (1 = first) in the menu just completed; 0 when left without a choice.
int choice();

// Alert keys complete a field as Enter does and end the accept with their own code.
void alert();
void alert(int key);
void alert(int first, int last);
// An alert key that leaves the procedure without saving: it ends the entry even while the
// field holds a text its picture cannot read (a date that does not exist), which is then
// dropped and the field keeps its value.
void alert_leaving(int key);

void help_file(std::string_view name);
void help_topic(std::string_view topic);

// Beeps `hundredths` long, in whole ticks of 55 ms; below 100 Hz a silence that long. The
// procedure goes on when the beep is over (a tune is played beep by beep).
void beep(int hertz, int hundredths = kErrorBeepHundredths);
// The default beep, 150 Hz for 16 hundredths: the answer to a refused key. The procedure
// goes on at once, and no beep is added while one still sounds.
void beep();

// A box in the middle with the text in apostrophes and "Press Esc to quit program, Enter to
// continue": Esc or Ctrl-Q ends the program, Enter or Ctrl-Enter goes on.
void stop(std::string_view text);

// The text without leading and trailing blanks, centred in `width` (or its own length).
std::string centre(std::string_view text, int width);
std::string centre(std::string_view text);
// The text without trailing blanks.
std::string clip(std::string_view text);

// What the lists need.
struct ListPlace {
  int top_row = 1, left_col = 1;  // of list row 1, in the window
  int rows = 1;                   // list rows on a page
};
ListPlace list_place(int field);
// Shows a text at window column `col` on list row k (from 1) of the list field, keeping
// the colours there.
void show_in_row(int field, int k, int col, std::string_view text);
// Moves the rectangle's contents up or down by `lines`; the lines left behind are blanked
// in their colours.
void scroll_up(int row, int col, int rows, int cols, int lines = 1);
void scroll_down(int row, int col, int rows, int cols, int lines = 1);
std::optional<int> peek_key();
// Waits until a key is waiting or the time has passed; true when a key is waiting.
bool wait_for_key(int hundredths);

// The program's today as a day number (0 when the computer's date lies outside 1801-2099).
// It starts as the computer's date; set_today moves it for the rest of the run, so ages,
// birthday lists, report stamps and the main menu follow it. The computer's clock is never
// changed.
std::int32_t today();
// `day` must be a valid day number; anything else is ignored.
void set_today(std::int32_t day);

}  // namespace kithly::screen
