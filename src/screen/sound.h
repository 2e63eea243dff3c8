#pragma once

// Beeps, timed like the PC speaker: in whole clock ticks of 55 ms.
namespace kithly::screen {

class Layer;

inline constexpr int kTickMilliseconds = 55;
inline constexpr int kErrorBeepHertz = 150;
inline constexpr int kErrorBeepHundredths = 16;

// The length actually sounded for `hundredths`: rounded down to whole ticks.
int beep_milliseconds(int hundredths);

// A frequency below 100 Hz gives silence of the same length. The program waits until the
// beep is over, so that the beeps of a tune follow one another.
void sound_beep(Layer& layer, int hertz, int hundredths);

// The answer to a key that cannot be used: the default beep, without waiting for it, and
// none while a beep still sounds, so that keys typed ahead are taken at once and a burst of
// refused keys costs one beep.
void error_beep(Layer& layer);

}  // namespace kithly::screen
