#include <cstdint>

#include "book/action.h"
#include "book/age_text.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/person_write.h"
#include "book/program_files.h"
#include "forms/form_engine.h"
#include "forms/forms.h"
#include "forms/names_form_screen.h"
#include "forms/person_category.h"
#include "screen/screen.h"

namespace kithly::forms {
namespace {

using book::ACTION;
using book::NAM;

enum Field {
  kLastName = 2,
  kMiddleInitial = 4,
  kBirthday = 5,
  kHomePhone = 6,
  kPhone1 = 7,
  kLabel1 = 8,
  kWorkPhone = 9,
  kPhone2 = 10,
  kLabel2 = 11,
  kAddress = 12,
  kZip = 16,
  kCategory = 18,
};

void refresh(NamesFormTexts& texts) {
  texts.full_name = screen::centre(NAM.FULL_NAME.view(), 34);
  texts.memo_hint = NAM.CATEGORY.blank() ? "" : " F5 = Memo ";
  texts.memo_mark = NAM.MEMO.blank() ? "" : "memo";
  texts.age = NAM.BDAY == 0 ? "" : book::age_text(NAM.BDAY, screen::today(), 7);
  screen::display();
}

// Only a category on file is accepted; leaving the pick list without a pick keeps the
// cursor on the category (an F10 advance ends there).
void check_category() {
  if (!accept_person_category()) {
    screen::select(kCategory);
    return;
  }
  screen::display(kCategory, kCategory);
}

// The memo writes the whole person, so what it writes carries derived fields that agree
// with the names, the birthday and the address typed so far.
void derive_all() {
  book::derive_full_name(NAM);
  book::derive_csz(NAM);
  book::derive_birthday_fields(NAM);
}

}  // namespace

// F5 on a person not stored yet: the memo adds the person, and the form goes on in change
// mode, so that its own save rewrites that record instead of adding the person a second
// time; the caller then hears that the person is stored (ACTION 0) however the form is left.
// F5 in delete mode only beeps: the delete stop stays the one place where the person is
// deleted, so a person is never deleted twice.
void NAMES_FRM() {
  NamesFormTexts texts;
  bool added_by_memo = false;
  auto open_memo = [&added_by_memo] {
    screen::update_current();
    screen::select(screen::Relative::current);
    if (ACTION == book::kDelete) {
      screen::beep();
      return;
    }
    derive_all();
    const std::int16_t kept = ACTION;
    const std::int16_t outcome = book::call_keeping_action(MEMO);
    if (kept == book::kAdd && outcome == book::kDone && book::NAMES().error_code() == 0) {
      added_by_memo = true;
      ACTION = book::kChange;
      book::FORM_MESSAGE = "Record will be Changed";
    }
  };
  run_form({
      .screen = names_form_screen(texts),
      .file = book::NAMES,
      .file_name = "NAMES",
      .write = book::write_person,
      .keys = {{key::kF5, open_memo}},
      .fields =
          {
              {kLastName, [] { book::reset_birthday_month(NAM); }},
              {kMiddleInitial, [] { book::derive_full_name(NAM); }},
              {kBirthday, [] { book::derive_birthday_fields(NAM); }},
              {kHomePhone, [] { screen::select(kWorkPhone); }},
              {kWorkPhone, [] { screen::select(kPhone1); }},
              {kLabel1, [] { screen::select(kPhone2); }},
              {kLabel2, [] { screen::select(kAddress); }},
              {kZip, [] { book::derive_csz(NAM); }},
              {kCategory, check_category},
          },
      .refresh = [&texts] { refresh(texts); },
  });
  if (added_by_memo) ACTION = book::kDone;
}

}  // namespace kithly::forms
