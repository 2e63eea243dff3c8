/*
 * Checks that the message for a too small terminal fits its width and loses no words when wrapped.
 */
#include "platform/terminal_display.h"

#include <gtest/gtest.h>

namespace kithly::platform {
namespace {

TEST(TerminalDisplay, TheTooSmallMessageIsWrappedToTheTerminal) {
  for (int columns : {200, 79, 40, 12, 3}) {
    std::string text =
        "KITHLY needs a terminal of at least 80 columns and 25 lines; this "
        "one has " +
        std::to_string(columns) +
        " columns and 20 lines. Make it larger to go on, or press F4, Esc or Ctrl-C "
        "to end KITHLY.";
    std::string joined;
    for (const std::string& line : too_small_message(columns, 20)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      // Below 12 columns words themselves are split, so the pieces are joined without blanks and
      // compared with the text stripped of its own.
      joined += (joined.empty() || columns < 12 ? "" : " ") + line;
    }
    if (columns < 12) std::erase(text, ' ');
    EXPECT_EQ(joined, text) << columns;
  }
  // Even with room to spare, the message breaks after its semicolon and after its first sentence.
  EXPECT_EQ(too_small_message(200, 20),
            (std::vector<std::string>{
                "KITHLY needs a terminal of at least 80 columns and 25 lines;",
                "this one has 200 columns and 20 lines.",
                "Make it larger to go on, or press F4, Esc or Ctrl-C to end KITHLY."}));
}

}  // namespace
}  // namespace kithly::platform
