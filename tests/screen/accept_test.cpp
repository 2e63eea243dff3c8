#include <gtest/gtest.h>

#include "base/dates.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

// A small form: an entry stop, three data fields (the second required) and a save stop.
class AcceptLoop : public ScreenSession {
 protected:
  ScreenDef form() {
    EntryOptions required;
    required.required = true;
    return window(10, 40, Position{1, 1}, attribute(kWhite, kBlue), "",
                  {
                      stop(1, 1),
                      entry(3, 10, Picture::text(10), name, {}, {}, selected(kBlack, kLightGrey)),
                      entry(4, 10, Picture::text(5), code, required),
                      entry(5, 10, Picture::date_blank_zero(), day),
                      stop(6, 1),
                  });
  }
  void expect_completed(int field, int key) {
    accept();
    EXPECT_EQ(field_number(), field);
    EXPECT_EQ(last_key(), key);
  }

  base::Text<10> name;
  base::Text<5> code;
  std::int32_t day = 0;
};

TEST_F(AcceptLoop, FieldsCompleteForwardInOrderIntoTheirVariables) {
  ScreenHandle h = open_screen(form());
  keys("'Smith' Enter 'ab' Tab Tab Enter '7/4/93' Enter");
  expect_completed(1, 0);  // the entry stop completes at once; opening set the last key to 0
  expect_completed(2, key::kEnter);
  EXPECT_EQ(name.clip(), "Smith");
  expect_completed(3, key::kEnter);
  EXPECT_EQ(code.view(), "ab   ");
  expect_completed(4, key::kEnter);
  EXPECT_EQ(day, base::to_day_number(1993, 7, 4));
  EXPECT_EQ(at(5, 10, 8), " 7/04/93");  // read back through the picture
  expect_completed(5, key::kEnter);     // a stop reached forward sees the key pressed last
  expect_completed(5, key::kEnter);     // the last field stays current
}

TEST_F(AcceptLoop, AnAlertKeyCompletesTheFieldWithTheTextTypedSoFar) {
  ScreenHandle h = open_screen(form());
  alert();
  alert(key::kF10);
  alert(key::kF4);
  keys("'Sm' F10");
  expect_completed(1, 0);
  expect_completed(2, key::kF10);
  EXPECT_EQ(name.clip(), "Sm");
  keys("F2");  // not an alert key: a text field beeps at it
  keys("F4");
  expect_completed(3, key::kF4);  // even a blank required field
  ASSERT_EQ(tones().size(), 1u);
}

TEST_F(AcceptLoop, AlertKeysAreSingleKeysOrRangesAtMostSixteen) {
  ScreenHandle h = open_screen(form());
  alert();
  alert(key::f(1), key::f(12));
  for (int c = 'a'; c < 'a' + 15; ++c) alert(c);  // 16 entries with the range
  alert('z');                                     // one too many: not taken
  keys("'z' F7");
  expect_completed(1, 0);
  expect_completed(2, key::kF7);
  EXPECT_EQ(name.clip(), "z");
  keys("'c'");
  expect_completed(3, 'c');
}

TEST_F(AcceptLoop, MovingBackReachesTheStopOrGoesOnInTheVisibleField) {
  ScreenHandle h = open_screen(form());
  keys("Enter Up 'x' Esc Esc");
  expect_completed(1, 0);
  expect_completed(2, key::kEnter);
  // Up in field 3 goes on in field 2 without returning; there a changed text is put back
  // by the first Esc, and the second Esc reaches the stop.
  expect_completed(1, key::kEsc);
  EXPECT_EQ(at(3, 10, 10), std::string(10, ' '));
  EXPECT_TRUE(name.blank());
}

TEST_F(AcceptLoop, ARequiredFieldCannotBeLeftForwardBlank) {
  ScreenHandle h = open_screen(form());
  select(3);
  keys("Enter 'q' Enter");
  expect_completed(3, key::kEnter);
  EXPECT_EQ(code.clip(), "q");
  EXPECT_EQ(tones().size(), 1u);
}

TEST_F(AcceptLoop, TheAutomaticAdvanceCompletesFieldsUntilARequiredOneIsBlank) {
  ScreenHandle h = open_screen(form());
  name = "Jones";
  display();
  select(2);
  select();
  expect_completed(2, 0);
  EXPECT_EQ(name.clip(), "Jones");
  keys("'z9' Enter");
  expect_completed(3, key::kEnter);  // blank and required: the advance stopped and it waited
  keys("Enter");
  expect_completed(4, key::kEnter);  // and it does not start again
}

TEST_F(AcceptLoop, TheAdvanceRunsToTheLastFieldOrStopsWhereTheProcedureSelectsAgain) {
  ScreenHandle h = open_screen(form());
  code = "k";
  display();
  select(2);
  select();
  expect_completed(2, 0);
  select(4);  // another field: the advance goes on from there
  expect_completed(4, 0);
  expect_completed(5, 0);
  select(4);  // the last field has completed: the advance is over, and a field waits again
  keys("Enter");
  expect_completed(4, key::kEnter);

  select(2);
  select();
  expect_completed(2, 0);
  select(Relative::current);  // the field just completed: the advance ends there
  keys("Enter");
  expect_completed(2, key::kEnter);
}

TEST_F(AcceptLoop, TheLastKeyStaysFromOneProcedureToTheNext) {
  ScreenHandle outer = open_screen(form());
  expect_completed(1, 0);
  {
    ScreenHandle inner = open_screen(form());
    EXPECT_EQ(last_key(), 0);
    keys("Esc");
    expect_completed(1, 0);
    expect_completed(1, key::kEsc);
  }
  EXPECT_EQ(last_key(), key::kEsc);
  select(5);
  expect_completed(5, key::kEsc);  // a stop reached without a key sees the key pressed last
}

TEST_F(AcceptLoop, EditingShowsTheSelectedColourAndTheModeInTheCursor) {
  ScreenHandle h = open_screen(form());
  expect_completed(1, 0);
  headless_.keys.then([&] {
    EXPECT_EQ(attr(3, 10), attribute(kBlack, kLightGrey));
    EXPECT_EQ(cursor().shape, platform::CursorShape::insert);
    EXPECT_EQ(cursor().row, 3);
    EXPECT_EQ(cursor().col, 10);
    keys("'a' Ins");
  });
  headless_.keys.then([&] {
    EXPECT_EQ(cursor().shape, platform::CursorShape::overwrite);
    EXPECT_EQ(cursor().col, 11);
    keys("Enter");
  });
  expect_completed(2, key::kEnter);
  EXPECT_EQ(attr(3, 10), attribute(kWhite, kBlue));
  EXPECT_FALSE(layer().insert_mode);  // the mode is global
}

TEST_F(AcceptLoop, AFieldWithItsOwnModePutsTheGlobalModeBack) {
  EntryOptions overwrite;
  overwrite.overwrite = true;
  base::Text<4> t("abc");
  ScreenHandle h =
      open_screen(full_screen(0x07, "", {entry(1, 1, Picture::text(4), t, overwrite)}));
  display();
  keys("'x' Ins 'y' Enter");
  expect_completed(1, key::kEnter);
  EXPECT_EQ(t.view(), "xybc");  // typed over, then inserted
  EXPECT_TRUE(layer().insert_mode);
}

TEST_F(AcceptLoop, LeftJustifyAndUpperCaseApplyWhenCompleted) {
  EntryOptions options;
  options.left_justify = true;
  options.upper = true;
  base::Text<6> t;
  ScreenHandle h = open_screen(full_screen(0x07, "", {entry(1, 1, Picture::text(6), t, options)}));
  keys("Right Right 'ny' Enter");
  expect_completed(1, key::kEnter);
  EXPECT_EQ(t.view(), "NY    ");
  EXPECT_EQ(at(1, 1, 6), "NY    ");
}

TEST_F(AcceptLoop, AcceptWithoutAScreenStopsTheProgram) {
  keys("Enter");
  EXPECT_THROW(accept(), ProgramExit);
  EXPECT_NE(picture().find("NO OPEN SCREEN"), std::string::npos);
}

TEST_F(AcceptLoop, AWindowThatCannotBeKeptStopsTheProgram) {
  std::vector<ScreenHandle> open;
  for (std::size_t i = 0; i < Layer::kMaxWindows; ++i) open.push_back(open_screen(form()));
  keys("Enter");
  EXPECT_THROW(open.push_back(open_screen(form())), ProgramExit);
  EXPECT_NE(picture().find("INSUFFICIENT MEMORY"), std::string::npos);
}

TEST_F(AcceptLoop, TheTerminalGoingAwayEndsTheProgramLikeANormalEnd) {
  ScreenHandle h = open_screen(form());
  keys("'ab' Terminate");
  try {
    while (true) accept();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
}

}  // namespace
}  // namespace kithly::screen
