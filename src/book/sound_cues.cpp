/*
 * Plays fixed runs of tones through the screen's beep, one after another. Each cue reads the sound
 * setting again, so a change counts from the next cue on.
 */
#include "book/sound_cues.h"

#include <initializer_list>

#include "book/globals.h"
#include "screen/screen.h"

namespace kithly::book {
namespace {

void play(std::initializer_list<int> hertz) {
  for (int h : hertz) screen::beep(h);
}

}  // namespace

bool sound_on() {
  return book::SET.SOUND.clip() == "On";
}

void BEEP2() {
  if (!sound_on()) return;
  play({100, 200, 300, 400, 500, 600});
}

void BEEPS() {
  if (!sound_on()) return;
  // Six rows of six tones and the closing one make 37. The fifth row climbs straight from 1300 to
  // 1800; the others go over three or six tones in two groups.
  play({100, 200, 300, 100, 200, 300});
  play({400, 500, 600, 400, 500, 600});
  play({700, 800, 900, 700, 800, 900});
  play({1000, 1100, 1200, 1000, 1100, 1200});
  play({1300, 1400, 1500, 1600, 1700, 1800});
  play({1900, 2000, 2100, 1900, 2000, 2100});
  screen::beep(100, 50);
}

void three_tone_cue() {
  if (!sound_on()) return;
  play({333, 777, 1212});
}

}  // namespace kithly::book
