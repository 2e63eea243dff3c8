/*
 * Plays the sound cues in a test session and compares the recorded tones, pitch and length, with
 * the expected run. The setting in the global SET decides whether they sound, so each case sets it
 * before the run and clears it after. A second test covers the month names.
 */
#include "book/sound_cues.h"

#include <gtest/gtest.h>

#include <vector>

#include "book/globals.h"
#include "book/month_names.h"
#include "support/session.h"

namespace kithly::testing {
namespace {

std::vector<int> hertz_of(const std::vector<platform::Tone>& tones) {
  std::vector<int> out;
  for (const platform::Tone& t : tones) out.push_back(t.hertz);
  return out;
}

TEST(SoundCues, PlayTheirTonesOnlyWhenTheSoundIsOn) {
  struct Case {
    const char* sound;
    bool plays;
  };
  // Trailing blanks do not matter but case does: "On " plays, "ON" stays silent.
  for (Case c : {Case{"On", true}, Case{"On ", true}, Case{"on", false}, Case{"ON", false},
                 Case{"Off", false}, Case{"", false}}) {
    SCOPED_TRACE(c.sound);
    Session s;
    book::SET.SOUND = c.sound;
    s.run([] {
      book::BEEP2();
      book::BEEPS();
      book::three_tone_cue();
    });
    // Cleared before the checks, so that the early continue cannot leave the setting behind for
    // the next case.
    book::SET = {};
    if (!c.plays) {
      EXPECT_TRUE(s.tones().empty());
      continue;
    }
    // The tones are listed in playing order as runs of 6, 37 and 3, so index 6 + 36 below is the
    // last of the 37.
    std::vector<int> expected = {100, 200, 300, 400, 500, 600};
    for (int h : {100,  200,  300,  100,  200,  300,  400,  500,  600,  400,  500,  600,  700,
                  800,  900,  700,  800,  900,  1000, 1100, 1200, 1000, 1100, 1200, 1300, 1400,
                  1500, 1600, 1700, 1800, 1900, 2000, 2100, 1900, 2000, 2100, 100})
      expected.push_back(h);
    for (int h : {333, 777, 1212}) expected.push_back(h);
    EXPECT_EQ(hertz_of(s.tones()), expected);
    // Two ticks of 55 ms for the default length; the about cue ends on nine.
    for (std::size_t i = 0; i < s.tones().size(); ++i)
      EXPECT_EQ(s.tones()[i].milliseconds, i == 6 + 36 ? 495 : 110) << i;
  }
}

TEST(MonthName, NamesTheBirthdayMonthAndZeroForAnyOtherNumber) {
  struct Case {
    int month;
    const char* name;
  };
  for (Case c : {Case{1, "January"}, Case{9, "September"}, Case{12, "December"}, Case{0, "0"},
                 Case{13, "0"}, Case{-1, "0"}}) {
    EXPECT_EQ(book::month_name(c.month), c.name) << c.month;
  }
}

}  // namespace
}  // namespace kithly::testing
