#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_menu_picture.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "book/records.h"
#include "screen/colour.h"
#include "screen/program_today.h"
#include "screen/screen.h"
#include "store/keyed_file.h"
#include "support/session.h"

// The main menu as the user meets it: the start of the day, the menu's keys, and the
// maintenance, about and quit screens.
namespace kithly::testing {
namespace {

using End = Session::End;
using namespace screen;  // NOLINT: colours

// Files with a settings record, so that the start goes from the date dialog (Enter) to the
// main menu.
void add_settings(Session& s, const std::string& sound, const std::string& phones = "No") {
  // add() stores whatever the global buffer holds, so the buffer is blanked first to keep values
  // of an earlier test out of the record.
  s.with_files([&] {
    book::SET = {};
    book::SET.NAME = "Ann Smith";
    book::SET.ADDR1 = "1 Main Street";
    book::SET.ADDR2 = "Springfield";
    book::SET.SOUND = sound;
    book::SET.SHO_TAB = phones;
    book::SETUP().add();
  });
  // Blanked again so that the run has to read the settings from the file and cannot find them left
  // in memory.
  book::SET = {};
}

// The test framework builds a new fixture for each test, so files, keys and tones start afresh
// each time.
class MainMenu : public ::testing::Test {
 protected:
  void settings(const std::string& sound, const std::string& phones = "No") {
    add_settings(s, sound, phones);
  }

  // Keys that take the start to the main menu.
  void start() { s.keys("Enter"); }

  bool main_menu_shown() const { return s.row(7).find("Main Menu") != std::string::npos; }

  // Reads the live screen, so it gives its answer for the moment a step runs. The tests add the
  // result to a counter, where true counts as 1.
  bool report_menu_shown() const {
    return s.machine.screen.row_text(4).find(" Reports ") != std::string::npos;
  }
  bool phone_list_shown() const {
    return s.machine.screen.row_text(1).find(" Phone List ") != std::string::npos;
  }
  // One person, so that the phone list shows a page instead of opening the names form.
  void store_a_person() {
    // The names buffer is a global, so the lambda needs no capture; it is cleared before the one
    // field is filled and again after the files are done with.
    s.with_files([] {
      book::NAMES().clear_blank();
      book::NAM.LNAME = "Adams";
      book::NAMES().add();
    });
    book::NAM = {};
  }

  Session s;
};

TEST_F(MainMenu, FirstStartAsksForTheDateThenTheSettingsThenShowsTheMainMenu) {
  s.then([&] {
    EXPECT_NE(s.machine.screen.row_text(3).find("Today's date is:  1/01/00,"), std::string::npos);
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_NE(s.machine.screen.row_text(3).find("Your Name:"), std::string::npos);
    EXPECT_EQ(s.machine.screen.text_at(3, 31, 30), std::string(30, ' '));
    s.keys("'Ann Smith' Enter '1 Main Street' Enter 'Springfield' Enter Enter Enter");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  EXPECT_EQ(
      s.screen(),
      app::testing::main_menu_picture({
          {2, "│                      │            Ann Smith           │                      │"},
          {3, "│    ≡ K I T H L Y ≡   │          1 Main Street         │                      │"},
          {4, "│                      │           Springfield          │        1/01/00       │"},
      }));
  struct Colours {
    int row, col;
    std::uint8_t attr;
  };
  for (Colours c : std::initializer_list<Colours>{
           {1, 1, attribute(kRed, kBlack)},
           {3, 6, attribute(kLightRed, kBlack)},
           {3, 8, attribute(kLightRed, kBlack)},
           {5, 11, attribute(kLightRed, kBlack)},
           {6, 36, attribute(kLightCyan, kBlack)},
           {7, 37, attribute(kLightCyan, kBlack)},
           {7, 35, attribute(kRed, kBlack)},
           {10, 10, attribute(kLightCyan, kBlack)},
           {2, 26, attribute(kYellow, kBlack)},
           {4, 65, attribute(kLightCyan, kBlack)},
           {12, 9, attribute(kWhite, kBlack)},
           {12, 33, attribute(kBlack, kLightGrey)},
           {18, 6, attribute(kBlack, kLightGrey)},
           {12, 21, attribute(kDarkGrey, kBlack)},
           {19, 8, attribute(kLightGrey, kBlack)},
           {25, 4, attribute(kLightCyan, kBlack)},
           {25, 36, attribute(kYellow, kRed)},
           {9, 40, attribute(kWhite, kBlack)},
       })
    EXPECT_EQ(s.attr(c.row, c.col), c.attr) << c.row << ", " << c.col;
  // The settings form's cue with the sound now "On", then the welcome cue.
  std::vector<platform::Tone> tones = s.tones();
  ASSERT_EQ(tones.size(), 9u);
  EXPECT_EQ(tones[0], (platform::Tone{333, 110}));
  EXPECT_EQ(tones[8], (platform::Tone{600, 110}));
}

TEST_F(MainMenu, EscStaysOnTheMenuAndF4EndsTheProgram) {
  settings("Off");
  start();
  // Down moves the highlight from "Name" to "Company"; the three Escs must neither leave the menu
  // nor move it back.
  s.keys("Down Esc Esc Esc");
  s.then([&] {
    EXPECT_EQ(s.machine.screen.attr(14, 8), attribute(kWhite, kBlack));  // still "Company"
    s.keys("F4");
  });
  // F4 on the main menu makes the program return, whereas the quit screen finishes with
  // End::ended.
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_EQ(s.exit_code(), 0);
}

TEST_F(MainMenu, F4LeavingTheDialogsOfTheDaysStartGoesOnToTheMainMenu) {
  struct Case {
    bool has_settings;
    const char* keys;  // from the date dialog on
  };
  // The cases leave the date dialog when settings exist, the settings form after the date was
  // accepted, and both dialogs in turn.
  for (Case c : {Case{true, "F4"}, Case{false, "Enter F4"}, Case{false, "F4 F4"}}) {
    SCOPED_TRACE(c.keys);
    // Each case needs files of its own: settings stored for the first would keep the form from
    // opening in the others.
    Session session;
    if (c.has_settings) add_settings(session, "Off");
    session.keys(c.keys);
    EXPECT_EQ(session.run(), End::keys_ran_out);
    EXPECT_NE(session.row(7).find("Main Menu"), std::string::npos);
    EXPECT_EQ(session.row(25).find("Setup"), std::string::npos);
  }
}

TEST_F(MainMenu, F10ChoosesLikeEnterAndTheChosenItemStaysHighlighted) {
  settings("Off");
  store_a_person();
  int reports = 0;
  int phones = 0;
  start();
  // The letter only moves the highlight to "Reports"; F10 then opens it. After Esc, Left goes from
  // there to "Phone numbers".
  s.keys("'r' F10");
  s.then([&] {
    reports += report_menu_shown();
    s.keys("Esc Left Enter");
  });
  s.then([&] {
    phones += phone_list_shown();
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  // A count of exactly 1 shows both that the step ran and that the right screen was up at that
  // moment.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(phones, 1);
  // The highlight has moved with the last choice: "Phone numbers" is now white on black and
  // "Reports" is back to the plain item colours.
  EXPECT_EQ(s.attr(12, 33), attribute(kWhite, kBlack));  // "Phone numbers"
  EXPECT_EQ(s.attr(12, 61), attribute(kBlack, kLightGrey));
}

TEST_F(MainMenu, TheSettingsCanOpenThePhoneListAtStart) {
  settings("Off", "Yes");
  store_a_person();
  int phones = 0;
  start();
  s.then([&] {
    phones += phone_list_shown();
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  EXPECT_EQ(phones, 1);
  // The main menu was drawn before the phone list opened over it.
  const std::vector<Session::RowSeen>& row7 = s.row_history(7);
  // The history holds the successive contents of row 7, so a position in it stands for a moment in
  // the run.
  auto main_menu = std::find_if(row7.begin(), row7.end(), [](const Session::RowSeen& seen) {
    return seen.text.find("Main Menu") != std::string::npos;
  });
  auto phone_list = std::find_if(row7.begin(), row7.end(), [](const Session::RowSeen& seen) {
    return seen.text.find("╠═══") != std::string::npos;  // the phone list's divider
  });
  // Also fails if the main menu was never drawn, because its iterator would then be the end. A
  // missing phone list would pass here, which is why the next check is needed.
  EXPECT_LT(main_menu, phone_list);
  EXPECT_NE(phone_list, row7.end());
}

TEST_F(MainMenu, TheQuitScreenEndsTheProgramWithTheFilesClosed) {
  settings("Off");
  start();
  s.keys("'q' Enter");
  s.then([&] {
    EXPECT_NE(s.machine.screen.row_text(15).find("<ENTER> to Quit KITHLY"), std::string::npos);
    s.keys("Up F1 Esc");  // Up gives the pause back; F1 has no help here and beeps
  });
  s.then([&] {
    EXPECT_TRUE(s.machine.screen.row_text(7).find("Main Menu") != std::string::npos);
    // The one tone is the beep for F1: it sounds although the settings have the sound off.
    EXPECT_EQ(s.tones().size(), 1u);
    // "Quit" is still highlighted, so the first Enter opens the quit screen again.
    s.keys("Enter Up Enter");
  });
  EXPECT_EQ(s.run(), End::ended);
  EXPECT_EQ(s.exit_code(), 0);
  book::SetupRecord buffer;
  // A file still held by the program would refuse a second opener with an access error, so error
  // code 0 shows that it was closed. The local buffer keeps this check apart from the program's
  // own record.
  store::KeyedFile setup(book::setup_def(), book::record_bytes(buffer), {}, s.files,
                         Session::kDirectory);
  setup.open();
  EXPECT_EQ(setup.error_code(), 0) << setup.error_text();
}

TEST_F(MainMenu, TheAboutCuePlaysOnlyWithTheSoundOn) {
  for (const char* sound : {"On", "Off"}) {
    SCOPED_TRACE(sound);
    Session about;
    add_settings(about, sound);
    about.keys("Enter F3 'x' Enter");  // another key beeps, plays the cue and stays
    about.then(
        [&] { EXPECT_NE(about.machine.screen.row_text(7).find("Main Menu"), std::string::npos); });
    EXPECT_EQ(about.run(), End::keys_ran_out);
    std::vector<platform::Tone> tones = about.tones();
    if (std::string(sound) == "On") {
      // That makes 81 tones: 0 to 5 are the welcome, 6 the beep for 'x', 7 the start of the first
      // cue. As the beep directly follows the welcome, opening the screen plays nothing by itself.
      ASSERT_EQ(tones.size(), 6u + 1u + 37u + 37u);  // welcome, beep and cue, cue
      EXPECT_EQ(tones[6], (platform::Tone{150, 110}));
      EXPECT_EQ(tones[7], (platform::Tone{100, 110}));
      EXPECT_EQ(tones.back(), (platform::Tone{100, 495}));
    } else {
      // With the sound off both cues are silent, but the beep for a wrong key remains.
      EXPECT_EQ(tones, (std::vector<platform::Tone>{{150, 110}}));
    }
  }
}

TEST_F(MainMenu, TheMaintenanceMenuKeepsTheMainMenuAroundItAndChangesTodayForTheRun) {
  settings("Off");
  start();
  s.keys("'m' Enter");
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text_at(2, 44, 15), "┌────────────Ch");
    // The box covers only part of the screen, so the main menu's "Name" item must still be
    // readable to its left.
    EXPECT_EQ(s.machine.screen.text_at(12, 9, 8), "  Name  ");
    EXPECT_EQ(s.machine.screen.attr(5, 51), attribute(kWhite, kBlack));
    s.keys("Enter '07/04/93' Esc");
  });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  // The month's leading zero is shown as a space, which keeps the date 8 columns wide.
  EXPECT_EQ(s.text_at(4, 65, 8), " 7/04/93");
  EXPECT_EQ(screen::program_today(s.machine.clock), (platform::CivilDate{1993, 7, 4}));
  EXPECT_EQ(s.text_at(5, 44, 3), "───");  // the box has closed
}

// Help from help/KITHLY.HLP for the main menu, the maintenance menu and the settings form.
TEST_F(MainMenu, F1ShowsTheHelpOfTheScreenInUse) {
  struct Case {
    const char* keys;
    const char* line;
  };
  // The last two lines differ only slightly, "is not changed" and "is never changed", and so tell
  // the maintenance menu's help from the settings form's.
  for (Case c : {Case{"F1", "The main menu: everything KITHLY does starts here."},
                 Case{"'m' Enter F1", "The computer's own clock is not changed."},
                 Case{"F5 F1", "the computer's own clock is never changed."}}) {
    SCOPED_TRACE(c.keys);
    Session help;
    add_settings(help, "Off");
    help.keys("Enter");
    help.keys(c.keys);
    EXPECT_EQ(help.run(), End::keys_ran_out);
    EXPECT_NE(help.screen().find(c.line), std::string::npos) << help.screen();
  }
}

// The line under the items, blank until a report has printed, then tells when it printed
// and where it went; the report menu in between stays as it was.
TEST_F(MainMenu, TheLineUnderTheItemsTellsWhereTheLastReportWent) {
  settings("Off");
  // The time is given in hundredths of a second since midnight, 6000 to the minute: 14 * 60 + 5 =
  // 845 minutes, or 5,070,000, is the 2:05PM expected below.
  s.machine.clock.set({2026, 12, 20}, (14 * 60 + 5) * 6000);
  std::string report_menu;
  start();
  s.then([&] {
    EXPECT_EQ(s.machine.screen.row_text(24), "│" + std::string(78, ' ') + "│");
    s.keys("'r' Enter");
  });
  s.then([&] {
    // Taken before printing, to be compared with the same row once the report is out.
    report_menu = s.machine.screen.row_text(24);
    s.keys("'a' Enter");
  });
  s.then([&] {
    EXPECT_FALSE(s.printed().empty());
    EXPECT_EQ(s.machine.screen.row_text(24), report_menu);
    s.keys("F4");
  });
  s.then([&] {
    EXPECT_NE(s.machine.screen.row_text(7).find("Main Menu"), std::string::npos);
    // The message has 40 characters, so centring it in the 78 columns between the borders leaves
    // 19 spaces on each side.
    EXPECT_EQ(s.machine.screen.row_text(24),
              "│" + screen::centre("Printed at 2:05PM: 1 page to the printer", 78) + "│");
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::returned);
}

}  // namespace
}  // namespace kithly::testing
