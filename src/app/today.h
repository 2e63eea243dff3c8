#pragma once

#include <cstdint>

// The program's today. It starts as the computer's date; the date dialog can move it for the
// rest of the run. The computer's clock is never changed.
namespace kithly::app {

// Today as a day number (0 if the computer's date lies outside 1801-2099).
std::int32_t today();
// Makes the date `day` (a valid day number) today for the rest of the run; ages, birthday
// lists, report stamps and the main menu's date follow it.
void set_today(std::int32_t day);

}  // namespace kithly::app
