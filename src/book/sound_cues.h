#pragma once

// The program's tunes. Each plays only when the settings have the sound "On" and returns
// when its last tone has ended.
namespace kithly::book {

// SET.SOUND is "On" (trailing blanks ignored, letter case not).
bool sound_on();

// The welcome cue of the main menu: 100 to 600 Hz in steps of 100.
void BEEP2();
// The about screen's cue: a rising run of 37 tones ending on a long low one.
void BEEPS();
// The forms' cue: 333, 777 and 1212 Hz.
void three_tone_cue();

}  // namespace kithly::book
