#include "book/globals.h"
#include "book/person_write.h"
#include "book/program_files.h"
#include "book/sound_cues.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "forms/person_category.h"
#include "screen/screen.h"

namespace kithly::forms {
namespace {

// Fields: 1 the entry stop, 2 the text box over the memo, 3 the save stop, 4 the delete
// stop.
screen::ScreenDef memo_form_screen() {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour key_name = on(kYellow, kGreen);
  const Colour shadow = on(kBlack, kGreen);
  std::vector<Element> e = {
      text(1, 1,
           "┌───────────────────────                                "
           "───────────────────────┐"),
      text(25, 1,
           "└─────────────────────────────────             "
           "────────────────────────────────┘"),
      text(25, 36, " <F1> HELP ", on(kYellow, kRed)),
      text(2, 3, "<F4>", key_name),
      text(2, 7, " To Exit and"),
      text(3, 3, "NOT save changes."),
      text(2, 60, "<F10>", key_name),
      text(2, 65, " To Exit"),
      text(3, 60, "and SAVE changes."),
      text(3, 38, " Memo ", on(kBlack, kLightGrey)),
      text(3, 44, "▄", shadow),
      text(4, 39, "▀▀▀▀▀▀", shadow),
  };
  for (int row = 2; row <= 24; ++row) {
    e.push_back(text(row, 1, "│"));
    e.push_back(text(row, 80, "│"));
  }
  e.push_back(display(1, 26, Picture::text(30), book::FORM_MESSAGE, on(kYellow, kRed)));
  e.push_back(stop(1, 56));
  e.push_back(text_box(5, 3, 20, 76, book::NAM.MEMO, on(kBlack, kLightGrey)));
  e.push_back(stop(5, 79));
  e.push_back(pause(5, 79, ""));
  return full_screen(attribute(kWhite, kGreen), "MEMO", std::move(e));
}

// The memo stores a person only as the names form's own save would: with a category on file,
// whether the person is added or changed.
bool person_may_be_saved() {
  if (book::ACTION == book::kDelete || accept_person_category()) return true;
  screen::beep();
  book::FORM_MESSAGE = "Needs a Category to be saved";
  return false;
}

}  // namespace

// Left with F4 or Esc, the memo is as it was when it opened: the names form neither shows
// nor saves what was typed.
void MEMO() {
  const book::Memo opened = book::NAM.MEMO;
  run_form({
      .screen = memo_form_screen(),
      .file = book::NAMES,
      .file_name = "NAMES",
      .write = book::write_person,
      .fields = {{2, book::three_tone_cue}},
      .may_save = person_may_be_saved,
  });
  if (book::ACTION != book::kDone) book::NAM.MEMO = opened;
}

}  // namespace kithly::forms
