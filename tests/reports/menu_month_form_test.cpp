#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reports/menu_session.h"
#include "reports/reports.h"
#include "screen/colour.h"

// The month form, from the report menu's "Pick a month".
namespace kithly::reports::testing {
namespace {

using End = kithly::testing::Session::End;
using namespace screen;  // NOLINT: colours

// The month form marks its current item with these plain colours, black on light grey.
constexpr std::uint8_t kMonthBar = attribute(kBlack, kLightGrey);

class MonthForm : public MenuSession {
 protected:
  // Queues the keys that go to the report menu's last item and open the form, so a test's first
  // step already finds it on the screen. They cover one run only.
  MonthForm() { s.keys("End Enter"); }
};

TEST_F(MonthForm, OpensBesideTheReportMenuWithNoneHighlighted) {
  // A month left over from before must not move the bar: the form still opens on None, and not on
  // May in row 9.
  book::PICKED_MONTH = "5";
  s.then([&] {
    // clang-format off
    EXPECT_EQ(s.machine.screen.text(),
        "                                                                                \n"
        "                                                                                \n"
        "                                                            ┌─ Pick a Month ─┐  \n"
        "              ┌──────────────────── Reports ▄───────────────│ 0 0 None       │░ \n"
        "              │                     ▀▀▀▀▀▀▀▀▀               │   1 January    │░ \n"
        "              │                                             │   2 February   │░ \n"
        "              ├───────Print All:───────┬────Print By Categor│   3 March      │░ \n"
        "              │                        │                    │   4 April      │░ \n"
        "              │                        │                    │   5 May        │░ \n"
        "              │                        │     Pick a category│   6 June       │░ \n"
        "              │                        │                    │   7 July       │░ \n"
        "              │       Addresses      ░ │   ░░░░░░░░░░░░░░░░░│   8 August     │░ \n"
        "              │                      ░ │                    │   9 September  │░ \n"
        "              │     Phone numbers    ░ ├─────Print one month│  10 October    │░ \n"
        "              │                      ░ │      of Birthdays  │  11 November   │░ \n"
        "              │       Birthdays      ░ │                    │  12 December   │░ \n"
        "              │                      ░ │                    │                │░ \n"
        "              │  ░░░░░░░░░░░░░░░░░░░░░ │      Pick a month  └──  <F1> HELP  ─┘░ \n"
        "              │                        │                      ░░░░░░░░░░░░░░░░░ \n"
        "              │                        │   ░░░░░░░░░░░░░░░░░░░░  │              \n"
        "              │                        │                         │              \n"
        "              └──────────═══════════════════════════════─────────┘              \n"
        "                                                                                \n"
        "                                                                                \n"
        "                                                                                ");
    // clang-format on
    struct Colours {
      int row, col;
      std::uint8_t attr;
    };
    // Samples the colours, which the text comparison cannot show. The first "0" in row 4 is brown
    // on brown, so it is in the screen text but cannot be seen; the one in column 65 carries the
    // bar.
    for (Colours c : std::initializer_list<Colours>{
             {3, 61, attribute(kYellow, kBrown)},
             {3, 65, attribute(kYellow, kBrown)},
             {4, 63, attribute(kBrown, kBrown)},  // the menu's own value, unseen
             {4, 65, kMonthBar},                  // "0", highlighted
             {5, 65, attribute(kYellow, kBrown)},
             {14, 64, attribute(kYellow, kBrown)},
             {4, 67, attribute(kLightCyan, kBrown)},
             {15, 67, attribute(kLightCyan, kBrown)},
             {4, 79, attribute(kDarkGrey, kBlack)},
             {19, 63, attribute(kDarkGrey, kBlack)},
             {22, 26, attribute(kLightCyan, kBlue)},
             {22, 56, attribute(kLightCyan, kBlue)},
             {22, 25, attribute(kLightCyan, kBlue)},  // the report menu's frame
         })
      EXPECT_EQ(s.machine.screen.attr(c.row, c.col), c.attr) << c.row << ", " << c.col;
  });
  // The only step sends no keys, so the script ends with the form still open and the menu does not
  // return.
  EXPECT_EQ(s.run(RPT_MENU), End::keys_ran_out);
}

TEST_F(MonthForm, PickingTwoPrintsFebruaryAndOffersTheMonthsAgainUntilNone) {
  // The bar starts on None, so two Downs pass January and stop on February.
  s.then([&] { s.keys("Down Down Enter"); });
  s.then([&] {
    // Ends the step if nothing was printed, since the next line reads the first report.
    ASSERT_EQ(reports().size(), 1u);
    const std::string report = reports()[0];
    EXPECT_TRUE(title(report).starts_with("February Birthdays")) << title(report);
    EXPECT_NE(report.find("Ann Adams"), std::string::npos);
    EXPECT_NE(report.find("Cleo Clark"), std::string::npos);
    EXPECT_EQ(report.find("Baker"), std::string::npos);
    EXPECT_EQ(book::PICKED_MONTH.clip(), "2");
    EXPECT_TRUE(month_form_open());
    // Month n stands in screen row 4 + n, so February is row 6. From there two Ups reach None, and
    // Enter closes the form.
    EXPECT_EQ(s.machine.screen.attr(6, 65), kMonthBar);  // "2" still highlighted
    s.keys("Up Up Enter");
  });
  s.then([&] {
    EXPECT_FALSE(month_form_open());
    EXPECT_TRUE(report_menu_open());
    // The count is still one, so choosing None printed nothing more.
    EXPECT_EQ(reports().size(), 1u);
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
}

TEST_F(MonthForm, NoneEscAndF4ReturnToTheReportMenuWithoutPrinting) {
  // Up on None and Down on December stay in the menu.
  for (const char* keys : {"Enter", "Esc", "Down F4", "Down Down Esc", "Up End Down Esc"}) {
    SCOPED_TRACE(keys);
    s.then([&] { s.keys(keys); });
    s.then([&] {
      EXPECT_FALSE(month_form_open());
      EXPECT_TRUE(report_menu_open());
      s.keys("Esc");
    });
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
    // The constructor's keys were used up by the run just finished, so the form has to be opened
    // again for the next round. After the last round these keys stay unused, as no run follows.
    s.keys("End Enter");
  }
  EXPECT_TRUE(s.machine.printer.jobs().empty());
}

}  // namespace
}  // namespace kithly::reports::testing
