#pragma once

// The maintenance menu, a box over the main menu; its one item changes the date.
namespace kithly::app {

void MNTNCE_MENU();

}  // namespace kithly::app
