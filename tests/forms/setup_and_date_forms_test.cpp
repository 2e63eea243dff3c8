#include <gtest/gtest.h>

#include <string>

#include "book/globals.h"
#include "book/program_files.h"
#include "forms/forms.h"
#include "screen/colour.h"
#include "screen/program_today.h"
#include "support/session.h"

// The settings form over the dimmed main menu, and the date dialog that sets the program's
// own today.
namespace kithly::testing {
namespace {

using End = Session::End;
using namespace screen;  // NOLINT: colours

book::SetupRecord stored_settings(Session& s) {
  book::SetupRecord stored;
  s.with_files([&] {
    book::SETUP().get(1);
    stored = book::SET;
  });
  book::SET = {};
  return stored;
}

TEST(SetupForm, F10OnANewRecordSavesSoundOnAndNoPhoneList) {
  Session s;
  s.keys("Enter");  // the date
  s.then([&] {
    const platform::ScreenCapture& screen = s.machine.screen;
    EXPECT_EQ(screen.text_at(1, 37, 8), " Setup ▄");
    EXPECT_EQ(screen.attr(1, 38), attribute(kBlack, kLightGrey));
    EXPECT_EQ(screen.attr(3, 20), attribute(kLightGrey, kRed));
    EXPECT_EQ(screen.attr(10, 36), attribute(kYellow, kRed));
    EXPECT_EQ(screen.text_at(11, 21, 2), "░░");
    // The main menu shows dimmed around the box, its characters kept.
    EXPECT_EQ(screen.text_at(12, 9, 8), "  Name  ");
    EXPECT_EQ(screen.attr(12, 11), attribute(kDarkGrey, kBlack));
    s.keys("F10");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  book::SetupRecord stored = stored_settings(s);
  EXPECT_EQ(stored.SOUND, "On");
  EXPECT_EQ(stored.SHO_TAB, "No");
  EXPECT_TRUE(stored.NAME.blank());
  ASSERT_GE(s.tones().size(), 3u);
  EXPECT_EQ(s.tones()[0].hertz, 333);
  EXPECT_EQ(s.tones()[1].hertz, 777);
  EXPECT_EQ(s.tones()[2].hertz, 1212);
}

// The three tones sound when the phone-list menu is left with the sound (now) on. Leaving
// the sound menu sets the phone list to "No": "Yes" survives only when chosen after it.
TEST(SetupForm, TheNewSoundSettingIsHeardAtOnce) {
  struct Case {
    const char* before;
    const char* keys;
    const char* after;
    const char* phones;
    std::size_t tones;
  };
  for (Case c : {Case{"Off", "Left Enter Enter", "On", "No", 3},
                 Case{"On", "Right Enter Enter", "Off", "No", 0},
                 Case{"On", "Enter Left Enter", "On", "Yes", 3}}) {
    SCOPED_TRACE(c.keys);
    Session s;
    s.with_files([&] {
      book::SET = {};
      book::SET.NAME = "Ann";
      book::SET.SOUND = c.before;
      book::SET.SHO_TAB = "Yes";
      book::SETUP().add();
    });
    book::SET = {};
    // The date; "Yes" opens the phone list, which on no people opens the names form: F4
    // leaves both. Then to the sound menu.
    s.keys("Enter F4 F5 Enter Enter Enter");
    s.keys(c.keys);
    EXPECT_EQ(s.run(), End::keys_ran_out);
    EXPECT_NE(s.row(7).find("Main Menu"), std::string::npos);
    std::size_t welcome = std::string(c.before) == "On" ? 6 : 0;
    EXPECT_EQ(s.tones().size(), welcome + c.tones);
    book::SetupRecord stored = stored_settings(s);
    EXPECT_EQ(stored.SOUND, c.after);
    EXPECT_EQ(stored.NAME, "Ann");
    EXPECT_EQ(stored.SHO_TAB, c.phones);
  }
}

struct DateCase {
  const char* keys;
  platform::CivilDate today;
  std::size_t beeps;
};

// On 14 March 2026. "00" is the year 1900; other two-digit years are the latest that ends
// so and is at most ten years ahead.
TEST(DateForm, EnterKeepsTodayATypedDateBecomesTodayAndNoDateIsRefused) {
  for (DateCase c : {
           DateCase{"Enter", {2026, 3, 14}, 0},
           DateCase{"'07/04/93'", {1993, 7, 4}, 0},
           DateCase{"'12/25/36'", {2036, 12, 25}, 0},
           DateCase{"'01/02/37'", {1937, 1, 2}, 0},
           DateCase{"'01/02/00'", {1900, 1, 2}, 0},
           DateCase{"'01022000'", {2000, 1, 2}, 0},
           DateCase{"'07/04' Esc Esc", {2026, 3, 14}, 0},
           DateCase{"'07/04' F4", {2026, 3, 14}, 0},
           DateCase{"'02/30/2' F4", {2026, 3, 14}, 0},
           DateCase{"'07/04/2' F4", {2026, 3, 14}, 0},
           // typed over the date shown, what was typed is the date
           DateCase{"'070493' Enter", {1993, 7, 4}, 0},
           DateCase{"'7/4/93' Enter", {1993, 7, 4}, 0},
           DateCase{"'07041993' Enter", {1993, 7, 4}, 0},
           DateCase{"'0' Esc '070493' Enter", {1993, 7, 4}, 0},
           // moved into first, the date is mended in place
           DateCase{"Right Right Right '15' Enter", {2026, 3, 15}, 0},
           DateCase{"End '5'", {2025, 3, 14}, 0},
           DateCase{"'13/45/26' Enter Esc Esc", {2026, 3, 14}, 1},  // one beep, not two at once
           DateCase{"'02/30/26' F10 Esc Esc", {2026, 3, 14}, 1},
       }) {
    SCOPED_TRACE(c.keys);
    Session s;
    s.machine.clock.set({2026, 3, 14}, 0);
    s.keys(c.keys);
    EXPECT_EQ(s.run(forms::SET_FRM), End::returned);
    EXPECT_EQ(screen::program_today(s.machine.clock), c.today);
    EXPECT_EQ(s.tones().size(), c.beeps);
  }
}

TEST(DateForm, ADateThePictureCannotReadKeepsTheFieldWaitingWithTodaysDate) {
  Session s;
  s.machine.clock.set({2026, 3, 14}, 0);
  s.keys("'13/45/26'");
  EXPECT_EQ(s.run(forms::SET_FRM), End::keys_ran_out);
  EXPECT_EQ(s.text_at(3, 45, 8), " 3/14/26");
  EXPECT_EQ(s.attr(3, 45), attribute(kBlack, kLightGrey));
  EXPECT_EQ(s.tones().size(), 1u);
}

}  // namespace
}  // namespace kithly::testing
