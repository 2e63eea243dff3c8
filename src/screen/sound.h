#pragma once

// Beeps, timed like the PC speaker: in whole clock ticks of 55 ms.
namespace kithly::screen {

class Layer;

inline constexpr int kTickMilliseconds = 55;

// The length actually sounded for `hundredths`: rounded down to whole ticks.
int beep_milliseconds(int hundredths);

// A frequency below 100 Hz gives silence of the same length.
void sound_beep(Layer& layer, int hertz, int hundredths);

// The fields' answer to a key they cannot use: the default beep.
void error_beep(Layer& layer);

}  // namespace kithly::screen
