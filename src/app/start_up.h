#pragma once

#include <string>

#include "store/keyed_file.h"

namespace kithly::app {

// The program's main procedure: a light grey screen, the help file named, the stop message
// of a sync that failed before the start when there is one, the three data files opened (or
// repaired, or created), then the main menu. The program ends when it returns.
void KITHLY(const std::string& sync_failure = {});

// Opens NAMES, CATEGORY and SETUP, in that order, then blanks the screen. Does not return
// when a file cannot be opened: the stop message repeats until Esc ends the program.
void G_OPENFILES();

// Opens one file with its name on the status line of row 25: rebuilds its keys when they
// must be rebuilt (the status line in reverse video meanwhile), creates it when it is
// missing, and otherwise stops the program.
void G_OPENFILES2(store::KeyedFile& file);

// The stop message for a file that cannot be used, again after every Enter: only Esc, which
// ends the program, leaves it. `explanation` goes with the reason to standard error.
[[noreturn]] void stop_for_good(const std::string& text, const std::string& explanation = {});

}  // namespace kithly::app
