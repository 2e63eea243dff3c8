/*
 * Rounds beep lengths to whole ticks and hands the tones to the layer, with 0 Hz for silence.
 */
#include "screen/sound.h"

#include "screen/layer.h"

namespace kithly::screen {

int beep_milliseconds(int hundredths) {
  if (hundredths <= 0) return 0;
  // The integer division drops the part tick: 16 hundredths are 160 ms, which hold 2 ticks, so 110
  // ms.
  return hundredths * 10 / kTickMilliseconds * kTickMilliseconds;
}

void sound_beep(Layer& layer, int hertz, int hundredths) {
  int ms = beep_milliseconds(hundredths);
  if (ms == 0) return;
  layer.tone(hertz < 100 ? 0 : hertz, ms);
}

void error_beep(Layer& layer) {
  layer.alert_tone(kErrorBeepHertz, beep_milliseconds(kErrorBeepHundredths));
}

}  // namespace kithly::screen
