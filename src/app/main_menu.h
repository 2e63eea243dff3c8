#pragma once

// The main menu: it starts the day's use (date, settings, welcome cue, phone list), then
// reaches every list, the reports, the settings and the maintenance, about and quit
// screens. F4 returns, which ends the program.
namespace kithly::app {

void MAIN();

}  // namespace kithly::app
