#pragma once

#include <functional>

// The loop of a screen whose fields are a stop, a pause and a stop (the quit and about
// screens). The pause takes only Enter or F10 (any other key beeps and the pause waits
// again); Esc or Up moves back to the first stop, where Esc leaves; F4 leaves at once.
namespace kithly::screen {

// Runs on the screen the caller has opened. `after_pause` runs each time the pause has
// taken a key, whichever. Returns true when Enter or F10 reached the last stop, false
// when the user left with Esc or F4.
bool run_pause_screen(const std::function<void()>& after_pause = {});

}  // namespace kithly::screen
