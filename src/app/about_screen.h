#pragma once

// The about screen: Enter plays the about cue and goes back; Esc or F4 goes back at once.
namespace kithly::app {

void ABOUT();

}  // namespace kithly::app
