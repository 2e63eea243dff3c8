#pragma once

// The quit screen: Enter (or F10) ends the program, Esc or F4 goes back to the main menu.
namespace kithly::app {

void QUIT();

// Ends the program from within: the procedures that run are abandoned, every screen and
// data file is closed, and the program exits with code 0.
[[noreturn]] void EXIT2DOS();

}  // namespace kithly::app
