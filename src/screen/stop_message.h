#pragma once

#include <string_view>

namespace kithly::screen {

class Layer;

inline constexpr std::string_view kStopPrompt = "Press Esc to quit program, Enter to continue";

// The stop message: the text in apostrophes over the prompt, in a box in the middle of the
// screen. Esc or Ctrl-Q ends the program (ProgramExit with kStoppedExitCode and the text as
// its reason); Enter or Ctrl-Enter puts
// back what was under the box and returns; every other key gets the error beep.
void stop_message(Layer& layer, std::string_view text);

}  // namespace kithly::screen
