#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "book/globals.h"
#include "reports/menu_session.h"
#include "reports/reports.h"
#include "screen/colour.h"

// Printing by category: the category choice over the report menu, cycling between the pick
// list and the Print What? menu.
namespace kithly::reports::testing {
namespace {

using End = kithly::testing::Session::End;
using namespace screen;  // NOLINT: colours

constexpr std::uint8_t kHighlighted = reversed(attribute(kBlack, kLightGrey));

class PrintByCategory : public MenuSession {
 protected:
  // The pick list row (from 1) the bar is on; its rows FAMILY, FRIENDS, WORK start at
  // screen row 7.
  int pick_bar() const {
    // Looks at column 33 of screen rows 7 to 9 for the bar's colours. A result of 0 means that
    // none of the three rows is highlighted, so a closed list fails the comparison.
    for (int k = 1; k <= 3; ++k)
      if (s.machine.screen.attr(6 + k, 33) == kHighlighted) return k;
    return 0;
  }
  // Whether a row ever showed `text` during the runs.
  bool row_showed(int row, const std::string& text) const {
    // Searches everything the row has shown, not just its present content, so a box that has since
    // been covered or removed is still found.
    for (const auto& seen : s.row_history(row))
      if (seen.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PrintByCategory, FirstTimeShowsNoCategoryAndGoesStraightIntoThePickList) {
  for (const char* leave : {"Esc", "F4"}) {
    SCOPED_TRACE(leave);
    // The steps hold this by reference and run only inside s.run, which is called before the
    // string goes out of scope.
    std::string opened;
    s.then([&] {
      opened = s.machine.screen.text();
      s.keys("Enter");
    });
    s.then([&] {
      EXPECT_TRUE(pick_list_open());
      EXPECT_EQ(pick_bar(), 1);
      EXPECT_TRUE(row_showed(3, "┌──── Currently ────┐"));
      EXPECT_TRUE(row_showed(5, "│                   │░"));  // a blank category
      s.keys(leave);
    });
    s.then([&] {
      // Leaving the list without a pick must restore the report menu exactly, character for
      // character, and leave the category blank.
      EXPECT_EQ(s.machine.screen.text(), opened);
      EXPECT_TRUE(book::CUR_CATEGORY.blank());
      s.keys("Esc");
    });
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
  }
  EXPECT_TRUE(s.machine.printer.jobs().empty());
}

TEST_F(PrintByCategory, APickOpensPrintWhatAndLeavingItOpensThePickListOnThePick) {
  s.keys("Enter Down Down Enter");
  s.then(
      [&] {
        // clang-format off
    EXPECT_EQ(s.machine.screen.text(),
        "                                                                                \n"
        "                                                                                \n"
        "                              ┌──── Currently ────┐                             \n"
        "              ┌───────────────│ Selected Category │░─────────────┐              \n"
        "              │               │    WORK           │░             │              \n"
        "              │               └───────────────────┘░             │              \n"
        "              ├───────Print Al  ░░░░░░░░░░░░░░░░░░░░ Category────┤              \n"  // the shadow's corner is the window's
        "              │            ┌───────Print What?──────┐            │              \n"
        "              │            │                        │            │              \n"
        "              │            │                        │ategory   ░ │              \n"
        "              │            │       Addresses     ░  │          ░ │              \n"
        "              │       Addre│                     ░  │░░░░░░░░░░░ │              \n"
        "              │            │     Phone Numbers   ░  │            │              \n"
        "              │     Phone n│                     ░  │e month ────┤              \n"
        "              │            │     Both of above   ░  │hdays       │              \n"
        "              │       Birth│                     ░  │            │              \n"
        "              │            │   ░░░░░░░░░░░░░░░░░░░  │            │              \n"
        "              │  ░░░░░░░░░░│                        │month    ░  │              \n"
        "              │            │                        │         ░  │              \n"
        "              │            │       Birthdays     ░  │░░░░░░░░░░  │              \n"
        "              │            │                     ░  │            │              \n"
        "              └────────────│   ░░░░░░░░░░░░░░░░░░░  │────────────┘              \n"
        "                           └────────────────────────┘                           \n"
        "                                                                                \n"
        "                                                                                ");
        // clang-format on
        struct Colours {
          int row, col;
          std::uint8_t attr;
        };
        for (Colours c : std::initializer_list<Colours>{
                 {3, 31, attribute(kLightGrey, kRed)},  // the choice's frame
                 {3, 37, attribute(kWhite, kRed)},
                 {4, 33, attribute(kWhite, kRed)},
                 {5, 36, attribute(kYellow, kRed)},  // the category
                 {4, 52, attribute(kDarkGrey, kBlack)},
                 {8, 28, attribute(kWhite, kMagenta)},  // Print What?'s frame
                 {8, 36, attribute(kLightCyan, kMagenta)},
                 {10, 31, attribute(kBlack, kLightGrey)},
                 {11, 34, kHighlighted},  // "Addresses", the first item
                 {13, 32, attribute(kBlack, kLightGrey)},
                 {17, 31, attribute(kWhite, kMagenta)},  // the band
                 {20, 36, attribute(kBlack, kLightGrey)},
                 {11, 50, attribute(kDarkGrey, kMagenta)},
                 {22, 32, attribute(kDarkGrey, kMagenta)},
             })
          EXPECT_EQ(s.machine.screen.attr(c.row, c.col), c.attr) << c.row << ", " << c.col;
        EXPECT_EQ(book::CUR_CATEGORY.clip(), "WORK");
        s.keys("Esc");
      });
  s.then([&] {
    EXPECT_TRUE(pick_list_open());
    EXPECT_EQ(pick_bar(), 3);
    s.keys("Up Enter");
  });
  s.then([&] {
    EXPECT_TRUE(print_what_open());
    EXPECT_TRUE(screen_shows(5, 36, "FRIENDS        "));
    EXPECT_EQ(book::CUR_CATEGORY.clip(), "FRIENDS");
    s.keys("F4");  // leaves printing by category at once
  });
  s.then([&] {
    EXPECT_FALSE(pick_list_open());
    EXPECT_TRUE(report_menu_open());
    EXPECT_EQ(book::CUR_CATEGORY.clip(), "FRIENDS");
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
  EXPECT_TRUE(s.machine.printer.jobs().empty());
}

TEST_F(PrintByCategory, EachPrintWhatItemPrintsItsReportForTheCategoryAndComesBack) {
  // One Print What? item: the keys that reach and choose it from the item before, the start of its
  // report's title, and the screen cell that shows whether it is highlighted.
  struct Case {
    const char* keys;
    const char* title;
    int item_row, item_col;
  };
  const std::vector<Case> cases = {
      {"Enter", "WORK Addresses", 11, 34},
      {"Tab Enter", "WORK Phone Numbers", 13, 32},
      {"Tab Enter", "WORK Addresses & Phones", 15, 32},
      {"Tab F10", "Birthdays for WORK", 20, 36},
  };
  s.keys("Enter Down Down Enter");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The index is captured by value because the step runs long after the loop has moved on; the
    // rest can be held by reference, as it outlives s.run. A report exists only once its keys have
    // been handled, so step i checks case i - 1 before sending its own keys.
    s.then([&, i] {
      if (i > 0) {
        const Case& before = cases[i - 1];
        SCOPED_TRACE(before.keys);
        // A failure here leaves the step at once, before back() could be called on an empty list
        // and before more keys are sent.
        ASSERT_EQ(reports().size(), i);
        const std::string report = reports().back();
        EXPECT_TRUE(title(report).starts_with(before.title)) << title(report);
        EXPECT_NE(report.find("Baker"), std::string::npos);
        EXPECT_EQ(report.find("Adams"), std::string::npos);
        EXPECT_TRUE(print_what_open());
        EXPECT_EQ(s.machine.screen.attr(before.item_row, before.item_col), kHighlighted);
      }
      // Given a known value before each report, so that the last step can check that printing left
      // it unchanged.
      book::ACTION = 2;
      s.keys(cases[i].keys);
    });
  }
  // The loop checks a case one step late, so the last one is checked here.
  s.then([&] {
    ASSERT_EQ(reports().size(), cases.size());
    EXPECT_TRUE(title(reports().back()).starts_with(cases.back().title));
    EXPECT_EQ(book::ACTION, 2);
    s.keys("Esc");
  });
  s.then([&] {
    // Esc from Print What? leads back to the pick list, with the bar still on WORK. Two more are
    // needed, one for the list and one for the report menu.
    EXPECT_EQ(pick_bar(), 3);
    s.keys("Esc");
  });
  s.then([&] { s.keys("Esc"); });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
}

}  // namespace
}  // namespace kithly::reports::testing
