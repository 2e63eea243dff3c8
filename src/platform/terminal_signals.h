#pragma once

#include <string_view>

// Signals while the terminal is in the program's hands. SIGTERM, SIGHUP and SIGINT ask the
// program to stop: the keyboard then delivers key::kTerminate so that it ends like a
// normal end, files closed. Crash signals put the terminal back as it was and then take
// their usual course. After SIGHUP the screen is no longer drawn; the terminal is still
// given back, in case it is there.
namespace kithly::platform::terminal_signals {

// Installs the handlers (once per process).
void install();

// Keeps the terminal's modes as they are now, before the program changes them.
void remember_modes();
// From now until disarm(), a crash writes these bytes (which put the terminal's screen
// back) and sets the remembered modes again.
void arm(std::string_view restore_bytes);
void disarm();

bool stop_requested();
// The terminal hung up (SIGHUP, or its input ended): draw nothing more on it.
bool terminal_lost();
void note_terminal_lost();

// Becomes readable when a stop is requested, to wake a wait for input.
int wake_fd();

}  // namespace kithly::platform::terminal_signals
