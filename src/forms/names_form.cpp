#include "forms/names_form.h"

#include <cstdint>

#include "app/action.h"
#include "app/globals.h"
#include "app/screen/screen.h"
#include "browse/lists.h"
#include "data/age_text.h"
#include "data/buffers.h"
#include "data/derived_fields.h"
#include "data/program_files.h"
#include "forms/form_engine.h"
#include "forms/memo_form.h"
#include "forms/names_form_screen.h"

namespace kithly::forms {
namespace {

using app::ACTION;
using data::NAM;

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
  texts.age = NAM.BDAY == 0 ? "" : data::age_text(NAM.BDAY, screen::today(), 7);
  screen::display();
}

// Only a category on file is accepted: any other opens the pick list, and leaving it
// without a pick keeps the cursor on the category (an F10 advance ends there).
void check_category() {
  data::CATEGORY().get(0);  // the pick list then opens at the nearest category
  data::CAT.CATEGORY = NAM.CATEGORY;
  data::CATEGORY().get_by_key(data::CAT_BY_CATEGORY);
  if (data::CATEGORY().error_code() != 0) {
    if (app::call_keeping_action(browse::CATEGORY_TAB, app::kPick) != app::kDone) {
      screen::select(kCategory);
      return;
    }
    NAM.CATEGORY = data::CAT.CATEGORY;
    screen::display(kCategory, kCategory);
  }
  data::mark_category_accepted(NAM);
}

// The memo writes the whole person, so what it writes carries derived fields that agree
// with the names, the birthday and the address typed so far.
void derive_all() {
  data::derive_full_name(NAM);
  data::derive_csz(NAM);
  data::derive_birthday_fields(NAM);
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
    if (ACTION == app::kDelete) {
      screen::beep();
      return;
    }
    derive_all();
    const std::int16_t kept = ACTION;
    const std::int16_t outcome = app::call_keeping_action(MEMO);
    if (kept == app::kAdd && outcome == app::kDone && data::NAMES().error_code() == 0) {
      added_by_memo = true;
      ACTION = app::kChange;
      app::FORM_MESSAGE = "Record will be Changed";
    }
  };
  run_form({
      .screen = names_form_screen(texts),
      .file = data::NAMES,
      .file_name = "NAMES",
      .keys = {{key::kF5, open_memo}},
      .fields =
          {
              {kLastName, [] { data::reset_birthday_month(NAM); }},
              {kMiddleInitial, [] { data::derive_full_name(NAM); }},
              {kBirthday, [] { data::derive_birthday_fields(NAM); }},
              {kHomePhone, [] { screen::select(kWorkPhone); }},
              {kWorkPhone, [] { screen::select(kPhone1); }},
              {kLabel1, [] { screen::select(kPhone2); }},
              {kLabel2, [] { screen::select(kAddress); }},
              {kZip, [] { data::derive_csz(NAM); }},
              {kCategory, check_category},
          },
      .refresh = [&texts] { refresh(texts); },
  });
  if (added_by_memo) ACTION = app::kDone;
}

}  // namespace kithly::forms
