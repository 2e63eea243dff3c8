#include <gtest/gtest.h>

#include "app/main_menu_picture.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "screen/screen_session.h"
#include "screen/sound.h"

namespace kithly::screen {
namespace {

class StopMessage : public ScreenSession {
 protected:
  app::MainMenuFields vars_;
  ScreenHandle main_ = open_screen(app::main_menu_screen(vars_));
};

TEST_F(StopMessage, EnterClosesTheBoxAndPutsBackWhatWasUnder) {
  platform::CellGrid before = headless_.screen.cells();
  std::string during;
  headless_.keys.then([&] {
    during = picture();
    keys("'x' Enter");
  });
  stop("Cannot Open NAMES.DAT - Error: ACCESS DENIED");
  EXPECT_NE(during.find("'Cannot Open NAMES.DAT - Error: ACCESS DENIED'"), std::string::npos);
  EXPECT_NE(during.find("Press Esc to quit program, Enter to continue"), std::string::npos);
  EXPECT_EQ(tones(), (std::vector<platform::Tone>{{150, 110}}));  // the error beep for 'x'
  EXPECT_EQ(headless_.screen.cells(), before);
  keys("Ctrl-Enter");
  stop("again");
}

// Esc and Ctrl-Q end the program as stopped, with the text for standard error; a stop
// signal meanwhile ends it as a normal end does.
TEST_F(StopMessage, EscOrCtrlQEndTheProgramAsStopped) {
  const std::string text = "Cannot Open Memo File for NAMES.DAT - Error: MEMO FILE NOT FOUND";
  const std::pair<const char*, ProgramExit> cases[] = {
      {"Esc", {kStoppedExitCode, text}},
      {"Ctrl-Q", {kStoppedExitCode, text}},
      {"Terminate", {0, ""}},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    keys(key);
    try {
      stop(text);
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, expected.code);
      EXPECT_EQ(exit.reason, expected.reason);
    }
  }
  EXPECT_NE(kStoppedExitCode, 0);
}

TEST(Beep, LengthsAreWholeTicksOf55Milliseconds) {
  const std::pair<int, int> cases[] = {{16, 110}, {5, 0}, {11, 110}, {10, 55}, {100, 990}, {0, 0}};
  for (auto [hundredths, ms] : cases) EXPECT_EQ(beep_milliseconds(hundredths), ms) << hundredths;
}

class Beeps : public ScreenSession {};

// A paste of refused keys: the keys are all taken at once and the beep they earn sounds
// once; a refused key after that beep has ended beeps again.
TEST_F(StopMessage, RefusedKeysTypedAheadBeepOnceAndWaitForNothing) {
  keys("'a' 'b' 'c' 'd' 'e' 'f' 'g' 'h' Wait:11 'i' 'j' Enter");
  stop("Cannot Open NAMES.DAT - Error: ACCESS DENIED");
  EXPECT_EQ(tones(), (std::vector<platform::Tone>{{150, 110}, {150, 110}}));
  EXPECT_EQ(headless_.clock.elapsed_milliseconds(), 110) << "only the pause took time";
}

// A tune is played beep by beep, each waited for, and a refused key afterwards still beeps.
TEST_F(Beeps, TuneTonesAreEachWaitedForAndNotDropped) {
  for (int hertz : {100, 200, 300}) beep(hertz);
  beep();
  EXPECT_EQ(tones(), (std::vector<platform::Tone>{{100, 110}, {200, 110}, {300, 110}, {150, 110}}));
  EXPECT_EQ(headless_.clock.elapsed_milliseconds(), 330);
}

TEST_F(Beeps, DefaultLowFrequenciesAndTooShort) {
  beep();
  beep(333, 16);
  beep(50, 20);   // below 100 Hz: silence as long
  beep(1000, 4);  // shorter than a tick: nothing
  EXPECT_EQ(tones(), (std::vector<platform::Tone>{{150, 110}, {333, 110}, {0, 165}}));
}

TEST(TextHelpers, CentreAndClip) {
  EXPECT_EQ(centre("Record will be Added", 30), "     Record will be Added     ");
  EXPECT_EQ(centre("Record will be Changed", 30), "    Record will be Changed    ");
  EXPECT_EQ(centre("  ab  ", 5), "  ab ");
  EXPECT_EQ(centre("", 4), "    ");
  EXPECT_EQ(centre(" x  "), "  x ");
  EXPECT_EQ(centre("abcdef", 3), "abc");
  EXPECT_EQ(clip("NAMES.DAT   "), "NAMES.DAT");
  EXPECT_EQ(clip("   "), "");
}

}  // namespace
}  // namespace kithly::screen
