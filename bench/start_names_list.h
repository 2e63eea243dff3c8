#pragma once

#include <string>

// Start-up of the real program on a pseudo-terminal, from its start to the names list's first
// page: the date prompt taken with Enter, the main menu's first choice with Enter.
namespace kithly::bench {

struct StartTiming {
  double to_date_seconds = 0;  // from the start to the date prompt written out
  double to_menu_seconds = 0;  // from the Enter on the date to the main menu written out
  double to_list_seconds = 0;  // from the Enter on the menu to the list's first page written
  double total() const { return to_date_seconds + to_menu_seconds + to_list_seconds; }
};

// Imports a CSV file of `people` people into a new book in `directory` (which must exist and
// be empty) with the kithly-tool beside `program`, then starts `program` on that book three
// times after one start that warms the caches, and gives each part's median.
StartTiming time_start_names_list(int people, const std::string& directory,
                                  const std::string& program);

}  // namespace kithly::bench
