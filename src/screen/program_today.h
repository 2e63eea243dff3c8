#pragma once

#include "platform/platform.h"

// The program's today: the machine's date moved by the days between it and the date the
// user gave at the start, a difference kept for the rest of the run, so that the program's
// today still turns at the machine's midnight. The machine's clock is never changed.
namespace kithly::screen {

platform::CivilDate program_today(platform::Clock& clock);
// Makes `date` the program's today by `clock` for the rest of the run.
void move_program_today(platform::Clock& clock, platform::CivilDate date);
// The machine's date is the program's today again, as at the start of a run.
void reset_program_today();

}  // namespace kithly::screen
