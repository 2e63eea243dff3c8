#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/month_names.h"
#include "forms/form_session.h"
#include "forms/forms.h"
#include "screen/colour.h"

// The names form: its screen, the order of its fields, the derived fields, the category
// check with the pick list, the age, delete mode and the memo key.
namespace kithly::testing {
namespace {

using book::ACTION;
using namespace screen;  // NOLINT: colours

class NamesForm : public FormSession {
 protected:
  bool pick_list_shown() const {
    return s.machine.screen.text().find(" Pick a Category ") != std::string::npos;
  }
  int beeps() const {
    int n = 0;
    for (const platform::Tone& t : s.tones()) n += t.hertz == 150;
    return n;
  }
};

TEST_F(NamesForm, TheScreenAsDrawnWithItsColours) {
  const std::vector<std::string> drawn = {
      "<F4> To Exit and              Record will be Added             <F10> To Exit    ",
      "NOT save changes. ┌──────────────────────────────────────────┐ and SAVE changes.",
      "┌──────────────── │                                          │░ ───────────────┐",
      "│                 └──────────────────────────────────────────┘░                │",
      "│                   ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                │",
      "│                                                                              │",
      "│      ┌─── Last ────────────── First ─── M ──┐  ┌─ Birthday ─┬── Now ──┐      │",
      "│      │                     ,             .  │░ │            │         │░     │",
      "│      └──────────────────────────────────────┘░ └────────────┴─────────┘░     │",
      "│        ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░   ░░░░░░░░░░░░░░░░░░░░░░░     │",
      "│                    ┌─────────────────────────────────────┐                   │",
      "│               Home │                                     │░                  │",
      "│               Work │                                     │░                  │",
      "│                    └─────────────────────────────────────┘░                  │",
      "│                      ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                  │",
      "│                     ┌───────────── Address ────────────┐                     │",
      "│          Address 1  │                                  │░                    │",
      "│          Address 2  │                                  │░                    │",
      "│        City, St Zip │                ,                 │░                    │",
      "│                     └──────────────────────────────────┘░                    │",
      "│                       ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                    │",
      "│                                                                              │",
      "│      Company:                                  Category:                     │",
      "│                                                                              │",
      "└─────────────────────────────────  <F1> Help  ────────────────────────────────┘",
  };
  s.then([&] {
    const platform::ScreenCapture& screen = s.machine.screen;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.row_text(r), drawn[r - 1]) << "row " << r;
    EXPECT_EQ(screen.attr(1, 1), attribute(kYellow, kBlack));
    EXPECT_EQ(screen.attr(1, 6), attribute(kLightCyan, kBlack));
    EXPECT_EQ(screen.attr(2, 64), attribute(kLightCyan, kBlack));
    EXPECT_EQ(screen.attr(1, 25), attribute(kYellow, kRed));
    EXPECT_EQ(screen.attr(1, 56), attribute(kYellow, kRed));
    EXPECT_EQ(screen.attr(3, 30), attribute(kRed, kLightGrey));
    EXPECT_EQ(screen.attr(3, 63), attribute(kDarkGrey, kBlack));
    EXPECT_EQ(screen.attr(7, 8), attribute(kLightCyan, kBlue));
    EXPECT_EQ(screen.attr(12, 17), attribute(kYellow, kBlue));
    EXPECT_EQ(screen.attr(13, 17), attribute(kLightCyan, kBlue));
    EXPECT_EQ(screen.attr(25, 36), attribute(kYellow, kRed));
    EXPECT_EQ(screen.attr(12, 24), attribute(kYellow, kBlue));
    EXPECT_EQ(screen.attr(13, 46), attribute(kLightRed, kBlue));
    EXPECT_EQ(screen.attr(8, 10), attribute(kWhite, kBlue));  // the last name while edited
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_EQ(s.machine.screen.attr(8, 32), attribute(kBlack, kLightGrey));  // first name
    s.keys("F1");
  });
  s.then([&] {
    EXPECT_NE(s.machine.screen.text().find("The form of one person"), std::string::npos);
    s.keys("Esc F4");
  });
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kAdd);
  EXPECT_TRUE(people().empty());
}

// Going forward the phone fields come in the order home, work, phone 1 with its label,
// phone 2 with its label, and then the address; each field's text lands in its own field.
TEST_F(NamesForm, AddsAPersonTypedFieldByFieldInTheFormsOrder) {
  store_categories({"FRIENDS"});
  s.keys("'Smith' Enter 'Anne' Enter 'b' Enter '03/04/90' '2175550101' '2175550102'");
  s.keys("'2175550103' 'mobile' Enter '2175550104' Enter 'fax' Enter");
  s.keys("'1 Main St' Enter 'Flat 2' Enter 'Springfield' Enter 'il' '62701' Enter");
  s.keys("'Acme' Enter 'friends' Enter");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  std::vector<book::NamesBuffer> stored = people();
  ASSERT_EQ(stored.size(), 1u);
  const book::NamesBuffer& p = stored[0];
  EXPECT_EQ(p.FULL_NAME.clip(), "Anne B. Smith");
  EXPECT_EQ(p.MNAME, "B");
  EXPECT_EQ(p.BDAY, base::to_day_number(1990, 3, 4));
  EXPECT_EQ(p.MONTH, 3);
  EXPECT_EQ(p.DAY, 4);
  EXPECT_EQ(p.MO_NAME, "March");
  EXPECT_EQ(p.H_PHONE, "(217)555-0101");
  EXPECT_EQ(p.W_PHONE, "(217)555-0102");
  EXPECT_EQ(p.PHONE_1, "(217)555-0103");
  EXPECT_EQ(p.PHONE_LABEL1, "mobile");
  EXPECT_EQ(p.PHONE_2, "(217)555-0104");
  EXPECT_EQ(p.PHONE_LABEL2, "fax");
  EXPECT_EQ(p.ADDRESS, "1 Main St");
  EXPECT_EQ(p.ADDRESS2, "Flat 2");
  EXPECT_EQ(p.STATE, "IL");
  EXPECT_EQ(p.CSZ, "Springfield IL 62701     ");
  EXPECT_EQ(p.COMPANY, "Acme");
  EXPECT_EQ(p.CATEGORY, "FRIENDS");
  EXPECT_EQ(p.PAUSE, "1");
}

TEST_F(NamesForm, F10RecomputesEveryDerivedField) {
  store_categories({"FRIENDS"});
  book::NamesBuffer stale = anne();
  stale.FULL_NAME = "stale";
  stale.CSZ = "stale";
  stale.MONTH = 0;
  stale.DAY = 0;
  stale.MO_NAME = "";
  stale.PAUSE = "";
  std::uint32_t number = store(stale);
  s.keys("Ctrl-Home 'Jones' F10");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  std::vector<book::NamesBuffer> stored = people();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].FULL_NAME.clip(), "Anne B. Jones");
  EXPECT_EQ(stored[0].CSZ, "Springfield IL 62701     ");
  EXPECT_EQ(stored[0].MONTH, 3);
  EXPECT_EQ(stored[0].DAY, 4);
  EXPECT_EQ(stored[0].MO_NAME, "March");
  EXPECT_EQ(stored[0].PAUSE, "1");
}

// A blank or unknown category opens the pick list at the first category not lower than
// it; the pick is stored with PAUSE "1" and the F10 advance goes on to the save.
TEST_F(NamesForm, ABlankOrUnknownCategoryIsPickedFromTheList) {
  struct Case {
    const char* category;
    const char* picked;
  };
  store_categories({"FAMILY", "FRIENDS", "WORK"});
  for (Case c : {Case{"", "FAMILY"}, Case{"FRI", "FRIENDS"}}) {
    SCOPED_TRACE(c.category);
    book::NamesBuffer p = anne();
    p.CATEGORY = c.category;
    p.PAUSE = "";
    std::uint32_t number = store(p);
    s.keys("F10");
    s.then([&] {
      EXPECT_TRUE(pick_list_shown());
      s.keys("Enter");
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
    book::NamesBuffer stored = person(number);
    EXPECT_EQ(stored.CATEGORY.clip(), c.picked);
    EXPECT_EQ(stored.PAUSE, "1");
  }
}

TEST_F(NamesForm, LeavingThePickKeepsTheCursorOnTheCategory) {
  store_categories({"FAMILY", "WORK"});
  book::NamesBuffer p = anne();
  p.CATEGORY = "NOPE";
  p.PAUSE = "";
  std::uint32_t number = store(p);
  s.keys("F10");
  s.then([&] {
    ASSERT_TRUE(pick_list_shown());
    s.keys("Esc");
  });
  s.then([&] {
    EXPECT_FALSE(pick_list_shown());
    EXPECT_EQ(s.machine.screen.text_at(23, 60, 15), "NOPE           ");
    EXPECT_EQ(s.machine.screen.attr(23, 60), attribute(kBlack, kLightGrey));
    s.keys("Ctrl-Home 'work' Enter");
  });
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  std::vector<book::NamesBuffer> stored = people();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].CATEGORY, "WORK");
  EXPECT_EQ(stored[0].PAUSE, "1");
}

// The category form added from the pick has no position of its own: it is placed by the
// cursor, where the category field left it (above its row 23, ending at its column): at
// the field's start after the F10 advance, after the text typed into it.
TEST_F(NamesForm, TheCategoryFormAddedFromThePickIsPlacedByTheCategoryField) {
  store_categories({"FAMILY", "WORK"});
  book::NamesBuffer p = anne();
  p.CATEGORY = "NOPE";
  std::uint32_t number = store(p);
  int looked = 0;
  const auto form_at = [&](int left) {
    s.then([&] {
      ASSERT_TRUE(pick_list_shown());
      s.keys("Ins");
    });
    s.then([&, left] {
      ++looked;
      const platform::ScreenCapture& screen = s.machine.screen;
      EXPECT_EQ(screen.text_at(16, left, 3), "┌─ ");
      EXPECT_EQ(screen.text_at(16, left + 3, 30), "     Record will be Added     ");
      EXPECT_EQ(screen.text_at(21, left, 37), "└──────────────────────────────────┘░");
      EXPECT_EQ(screen.text_at(22, left, 37), "  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
      s.keys("F4 Esc");
    });
  };
  s.keys("F10");
  form_at(24);  // the cursor at column 60
  s.then([&] { s.keys("Ctrl-Home 'nowhere' Enter"); });
  form_at(31);  // the cursor at column 67, after NOWHERE
  s.then([&] { s.keys("F4"); });
  run_form(forms::NAMES_FRM, book::kChange, number);
  EXPECT_EQ(looked, 2);
}

// The read of the category ignores letter case: one typed in small letters (which the
// field turns into capitals) or stored in small letters is on file, and no pick opens.
TEST_F(NamesForm, AKnownCategoryInSmallLettersIsAccepted) {
  store_categories({"FAMILY"});
  std::string forward_to_category;
  for (int i = 0; i < 16; ++i) forward_to_category += " Enter";
  s.keys("'Smith'" + forward_to_category + " 'family' Enter");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
  book::NamesBuffer p = anne();
  p.CATEGORY = "family";
  store(p);
  s.keys("F10");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, 2), End::returned);
  for (const Session::RowSeen& seen : s.row_history(4))
    EXPECT_EQ(seen.text.find("Pick a Category"), std::string::npos);
  std::vector<book::NamesBuffer> stored = people();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].CATEGORY, "FAMILY");
  EXPECT_EQ(stored[1].CATEGORY, "family");
  EXPECT_EQ(stored[0].PAUSE, "1");
  EXPECT_EQ(stored[1].PAUSE, "1");
}

// The age at 15 June 2024 in the seven characters under "Now"; without a birthday the
// field is blank and the month and day are 0. A year of 00 shows the age it computes.
TEST_F(NamesForm, ShowsTheAgeAndDerivesTheBirthdayMonthAndDay) {
  store_categories({"FRIENDS"});
  struct Case {
    std::int32_t bday;
    const char* age;
    int month, day;
  };
  for (Case c : {Case{0, "       ", 0, 0}, Case{today() - 45, "45 DAYS", 5, 1},
                 Case{base::to_day_number(2023, 5, 15), "13 MOS ", 5, 15},
                 Case{base::to_day_number(1994, 6, 14), "30 YRS ", 6, 14},
                 Case{base::to_day_number(1900, 6, 15), "124 YRS", 6, 15}}) {
    SCOPED_TRACE(c.age);
    book::NamesBuffer p = anne();
    p.BDAY = c.bday;
    std::uint32_t number = store(p);
    s.then([&] {
      EXPECT_EQ(s.machine.screen.text_at(8, 65, 7), c.age);
      s.keys("F10");
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    book::NamesBuffer stored = person(number);
    EXPECT_EQ(stored.MONTH, c.month);
    EXPECT_EQ(stored.DAY, c.day);
    EXPECT_EQ(stored.MO_NAME.clip(), book::month_name(c.month));
  }
}

// A birthday that does not exist is refused with the error beep: the field keeps the old
// birthday and the cursor, and the save keeps it too. A blank field is no birthday.
TEST_F(NamesForm, AnImpossibleBirthdayIsRefusedAndTheOldOneKept) {
  store_categories({"FRIENDS"});
  for (const char* typed : {"02/30/25", "13/45/26"}) {
    SCOPED_TRACE(typed);
    std::uint32_t number = store(anne());
    s.machine.speaker.clear();
    s.keys(std::string("Wait:11 Enter Enter Enter '") + typed + "'");
    s.then([&] {
      EXPECT_EQ(beeps(), 1);
      EXPECT_EQ(s.machine.screen.text_at(8, 53, 8), " 3/04/90");
      EXPECT_EQ(s.machine.screen.cursor().row, 8);
      EXPECT_EQ(s.machine.screen.cursor().col, 53) << "the cursor stays in the field";
      s.keys(std::string("Wait:11 '") + std::string(typed).substr(0, 7) + "' F10");
    });
    s.then([&] {
      EXPECT_EQ(beeps(), 2) << "F10 is refused too";
      EXPECT_EQ(s.machine.screen.text_at(8, 53, 8), " 3/04/90");
      s.keys("F10");
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
    EXPECT_EQ(person(number).BDAY, anne().BDAY);
  }
  std::uint32_t number = store(anne());
  s.keys("Enter Enter Enter '        ' F10");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
  EXPECT_EQ(person(number).BDAY, 0);
  EXPECT_EQ(person(number).MONTH, 0);
}

// Over a birthday that does not exist Enter, F5 and F10 are refused with the error beep and
// the field waits; F4 leaves at once and silently, storing nothing, as its hint says.
TEST_F(NamesForm, F4LeavesAtOnceOverAnImpossibleBirthday) {
  store_categories({"FRIENDS"});
  std::uint32_t number = store(anne());
  s.keys("Ctrl-Home 'Jones' Enter Enter Enter");
  int refused = 0;
  for (const char* key : {"Enter", "F5", "F10"}) {
    s.then([&, key] {
      s.keys(std::string("Wait:11 '02/30/2' ") + key);
      ++refused;
    });
    s.then([&, key] {
      SCOPED_TRACE(key);
      EXPECT_EQ(beeps(), refused);
      EXPECT_EQ(s.machine.screen.text_at(8, 53, 8), " 3/04/90");
      EXPECT_NE(s.machine.screen.text_at(3, 38, 6), " Memo ");
      EXPECT_EQ(s.machine.screen.cursor().col, 53) << "the cursor stays in the birthday";
    });
  }
  s.then([&] { s.keys("Wait:11 '02/30/2' F4"); });
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
  EXPECT_EQ(beeps(), 3) << "F4 does not beep";
  EXPECT_EQ(ACTION, book::kChange);
  EXPECT_EQ(person(number).LNAME, anne().LNAME);
  EXPECT_EQ(person(number).BDAY, anne().BDAY);
}

TEST_F(NamesForm, DeleteModeGoesStraightToTheDeleteStop) {
  std::uint32_t number = store(anne());
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text_at(1, 26, 30), "     Press Enter to Delete    ");
    EXPECT_EQ(s.machine.screen.text_at(3, 24, 34), "           Anne B. Smith          ");
    EXPECT_EQ(s.machine.screen.text_at(4, 4, 12), " F5 = Memo  ") << "a category is filled in";
    EXPECT_EQ(s.machine.screen.attr(4, 4), attribute(kLightCyan, kBlue));
    s.keys("'x'");
  });
  s.then([&] {
    EXPECT_EQ(beeps(), 1);
    s.keys("Wait:11 F5");  // no memo while deleting (a beep later than the first)
  });
  s.then([&] {
    EXPECT_EQ(beeps(), 2);
    EXPECT_NE(s.machine.screen.text_at(3, 38, 6), " Memo ");
    s.keys("F4");
  });
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kDelete, number), End::returned);
  EXPECT_EQ(ACTION, book::kDelete);
  EXPECT_EQ(people().size(), 1u);

  s.keys("Enter");
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kDelete, number), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_TRUE(people().empty());
}

// F5 on a new person: the memo adds the person once the category is picked, as the form's
// own save would; the form goes on as a change, and however it is left there is exactly
// one stored person, with the memo.
TEST_F(NamesForm, F5OnANewPersonStoresThePersonOnce) {
  store_categories({"FAMILY"});
  std::size_t stored_before = 0;
  for (const char* leave : {"F10", "F4"}) {
    SCOPED_TRACE(leave);
    s.keys("'Smith' Enter 'Anne' F5");
    s.then([&] {
      EXPECT_EQ(s.machine.screen.text_at(3, 38, 6), " Memo ");
      EXPECT_EQ(s.machine.screen.text_at(1, 26, 30), "     Record will be Added     ");
      s.keys("'Likes tea' F10");
    });
    s.then([&] {
      EXPECT_TRUE(pick_list_shown()) << "the category is blank";
      s.keys("Enter");
    });
    s.then([&] {
      EXPECT_EQ(s.machine.screen.text_at(1, 26, 30), "    Record will be Changed    ");
      EXPECT_EQ(s.machine.screen.text_at(3, 24, 34), "            Anne Smith            ");
      EXPECT_EQ(s.machine.screen.text_at(5, 8, 4), "memo");
      EXPECT_EQ(s.machine.screen.attr(5, 8), attribute(kLightGreen, kBlue) | kBlinkBit);
      s.keys(leave);
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
    std::vector<book::NamesBuffer> stored = people();
    ASSERT_EQ(stored.size(), stored_before + 1);
    EXPECT_EQ(stored.back().FULL_NAME.clip(), "Anne Smith");
    EXPECT_EQ(stored.back().MEMO.line(1).substr(0, 10), "Likes tea ");
    EXPECT_EQ(stored.back().CATEGORY, "FAMILY");
    stored_before = stored.size();
  }
}

// Without a category the memo stores no new person: leaving the pick list without a pick,
// the memo beeps, says why and stays open, and nothing is stored.
TEST_F(NamesForm, TheMemoStoresNoNewPersonWithoutACategory) {
  store_categories({"FAMILY"});
  s.keys("'Smith' Enter 'Anne' F5 'Likes tea' F10");
  s.then([&] {
    ASSERT_TRUE(pick_list_shown());
    s.keys("Esc");
  });
  s.then([&] {
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(s.machine.screen.text_at(3, 38, 6), " Memo ") << "the memo stays open";
    EXPECT_EQ(s.machine.screen.text_at(1, 26, 30), " Needs a Category to be saved ");
    EXPECT_EQ(s.machine.screen.text_at(5, 3, 9), "Likes tea");
    s.keys("F4 F4");
  });
  EXPECT_EQ(run_form(forms::NAMES_FRM, book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kAdd);
  EXPECT_TRUE(people().empty());
}

// A changed person goes through the same category check in the memo as at the form's own
// save: a category not on file opens the pick list, a pick is stored with the memo, and
// leaving the list stores nothing, however the form is left then.
TEST_F(NamesForm, TheMemoStoresNoChangedPersonInACategoryNotOnFile) {
  store_categories({"FRIENDS", "WORK"});
  struct Case {
    const char* in_pick;
    const char* after;
    const char* category;
    const char* memo;
  };
  std::string forward_to_category;
  for (int i = 0; i < 16; ++i) forward_to_category += " Enter";
  for (Case c : {Case{"Enter", "F4", "WORK", "Likes tea"}, Case{"Esc", "F4 F4", "FRIENDS", ""}}) {
    SCOPED_TRACE(c.in_pick);
    std::uint32_t number = store(anne());
    s.machine.speaker.clear();
    s.keys(forward_to_category + " 'nowhere' F5 'Likes tea' F10");
    s.then([&] {
      ASSERT_TRUE(pick_list_shown()) << "NOWHERE is not on file";
      s.keys(c.in_pick);
    });
    s.then([&] {
      EXPECT_EQ(beeps(), *c.memo ? 0 : 1);
      s.keys(c.after);
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    book::NamesBuffer stored = person(number);
    EXPECT_EQ(stored.CATEGORY.clip(), c.category);
    EXPECT_EQ(base::Text<76>(stored.MEMO.line(1)).clip(), c.memo);
  }
}

// F4 in the memo keeps nothing of what was typed there: the mark shows the memo as it was,
// and the form's own save stores that memo.
TEST_F(NamesForm, LeavingTheMemoWithF4KeepsTheMemoAsItWas) {
  store_categories({"FRIENDS"});
  for (const char* before : {"", "Call on Sundays"}) {
    SCOPED_TRACE(before);
    book::NamesBuffer p = anne();
    p.MEMO.set_line(1, before);
    std::uint32_t number = store(p);
    s.keys("F5 Ctrl-Home 'Likes tea' Enter 'and cake' F4");
    s.then([&] {
      EXPECT_EQ(s.machine.screen.text_at(5, 8, 4), *before ? "memo" : "    ");
      s.keys("F10");
    });
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
    EXPECT_EQ(person(number).MEMO, p.MEMO);
  }
}

// In change mode the memo puts the person back; the three tones sound as its text is
// completed when the sound is on. F4 in the memo writes nothing.
TEST_F(NamesForm, TheMemoIsSavedWithTheCueWhenTheSoundIsOn) {
  store_categories({"FRIENDS"});
  struct Case {
    const char* sound;
    const char* keys;
    const char* memo;
    std::size_t tones;
  };
  for (Case c : {Case{"On", "F5 'Call on Sundays' F10 F4", "Call on Sundays", 3},
                 Case{"Off", "F5 'Call on Sundays' F10 F4", "Call on Sundays", 0},
                 Case{"On", "F5 'Call on Sundays' F4 F4", "", 0}}) {
    SCOPED_TRACE(c.keys);
    std::uint32_t number = store(anne());
    book::SET.SOUND = c.sound;
    s.machine.speaker.clear();
    s.keys(c.keys);
    EXPECT_EQ(run_form(forms::NAMES_FRM, book::kChange, number), End::returned);
    EXPECT_EQ(ACTION, book::kChange);
    ASSERT_EQ(s.tones().size(), c.tones);
    if (c.tones == 3) {
      EXPECT_EQ(s.tones()[0].hertz, 333);
      EXPECT_EQ(s.tones()[1].hertz, 777);
      EXPECT_EQ(s.tones()[2].hertz, 1212);
    }
    EXPECT_EQ(base::Text<76>(person(number).MEMO.line(1)).clip(), c.memo);
  }
}

}  // namespace
}  // namespace kithly::testing
