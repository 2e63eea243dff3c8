#pragma once

#include <cstdint>
#include <string>

#include "app/main_menu_screen.h"
#include "base/field_types.h"
#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::app::testing {

// The main menu as it looks when it opens (header fields empty, no item highlighted).
inline std::string main_menu_picture() {
  // clang-format off
  return screen::rows({
      "┌──────────────────────┬────────────────────────────────┬──────────────────────┐",
      "│                      │                                │                      │",
      "│    ≡ K I T H L Y ≡   │                                │                      │",
      "│                      │                                │                      │",
      "│         1.0s         └────────────────────────────────┘                      │",
      "│                                  ┌─────────┐                                 │",
      "│──────────────────────────────────┤Main Menu├─────────────────────────────────│",
      "│                                  └─────────┘                                 │",
      "│                                                                              │",
      "│        Sort by:                    See:                      Print:          │",
      "│                                                                              │",
      "│         Name      ░░           Phone numbers  ░░            Reports     ░░   │",
      "│                   ░░                          ░░                        ░░   │",
      "│        Company    ░░             Birthdays    ░░          ░░░░░░░░░░░░░░░░   │",
      "│                   ░░                          ░░                             │",
      "│        Category   ░░           ░░░░░░░░░░░░░░░░░                             │",
      "│                   ░░                                                         │",
      "│                   ░░                                                         │",
      "│      ░░░░░░░░░░░░░░░                Exit                  Maintenance        │",
      "│                                                                              │",
      "│                                     Quit      ░░              Menu      ░░   │",
      "│                                               ░░                        ░░   │",
      "│                                 ░░░░░░░░░░░░░░░░          ░░░░░░░░░░░░░░░░   │",
      "│                                                                              │",
      "└─ <F3> About ────────────────────  <F1> HELP  ────────────────────────────────┘",
  });
  // clang-format on
}

}  // namespace kithly::app::testing
