#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A row of the picture, counted from 1, and the text it shows instead.
struct ChangedRow {
  int row;
  std::string_view text;
};

// The main menu picture with the rows that differ from it named, each as it shows.
inline std::string main_menu_picture(std::initializer_list<ChangedRow> changed) {
  const std::string picture = main_menu_picture();
  std::vector<std::string> rows;
  for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
    end = picture.find('\n', at);
    rows.push_back(picture.substr(at, end - at));
  }
  for (const ChangedRow& c : changed) rows.at(static_cast<std::size_t>(c.row - 1)) = c.text;
  std::string out;
  for (const std::string& row : rows) out += (out.empty() ? "" : "\n") + row;
  return out;
}

}  // namespace kithly::app::testing
