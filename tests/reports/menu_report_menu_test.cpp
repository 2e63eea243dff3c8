#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "reports/menu_session.h"
#include "reports/reports.h"
#include "screen/colour.h"

// The report menu: reached from the main menu, drawn over it, each item printing its report,
// and the prompt of a printer that cannot be reached.
namespace kithly::reports::testing {
namespace {

using End = kithly::testing::Session::End;
using namespace screen;  // NOLINT: colours

// Items that are not current show plain black on light grey, so finding this attribute on an
// item's cell proves that the highlight is on that item.
constexpr std::uint8_t kHighlighted = reversed(attribute(kBlack, kLightGrey));

class ReportMenu : public MenuSession {
 protected:
  // The data files' bytes, to show that nothing was written.
  std::map<std::string, std::vector<std::uint8_t>> file_bytes() const {
    // Being keyed by name, two of these maps compare equal only if the same files exist with the
    // same bytes, so a file added or removed shows up as well as a changed one.
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const std::string& name : s.files.names()) out[name] = *s.files.contents(name);
    return out;
  }
};

// Runs the whole program, not RPT_MENU alone, because the main menu has to lie beneath the report
// menu.
TEST_F(ReportMenu, ReportsOnTheMainMenuOpensTheMenuOverTheDimmedMainMenu) {
  // The settings record must be in its file before the run starts; its NAME is the "Ann Smith"
  // expected in the second row of the picture.
  s.with_files([] {
    book::SET = {};
    book::SET.NAME = "Ann Smith";
    book::SET.SOUND = "Off";
    book::SET.SHO_TAB = "No";
    book::SETUP().add();
  });
  s.keys("Enter 'r' Enter");
  s.then([&] {
    // clang-format off
    EXPECT_EQ(s.machine.screen.text(),
        "┌──────────────────────┬────────────────────────────────┬──────────────────────┐\n"
        "│                      │            Ann Smith           │                      │\n"
        "│    ≡ K I T H L Y ≡   │                                │                      │\n"
        "│             ┌──────────────────── Reports ▄────────────────────┐/01/00       │\n"
        "│         1.0s│                     ▀▀▀▀▀▀▀▀▀                    │             │\n"
        "│             │                                                  │             │\n"
        "│─────────────├───────Print All:───────┬────Print By Category────┤ ────────────│\n"
        "│             │                        │                         │             │\n"
        "│             │                        │                         │             │\n"
        "│        Sort │                        │     Pick a category   ░ │ t:          │\n"
        "│             │                        │                       ░ │             │\n"
        "│         Name│       Addresses      ░ │   ░░░░░░░░░░░░░░░░░░░░░ │ ts     ░░   │\n"
        "│             │                      ░ │                         │        ░░   │\n"
        "│        Compa│     Phone numbers    ░ ├─────Print one month ────┤ ░░░░░░░░░   │\n"
        "│             │                      ░ │      of Birthdays       │             │\n"
        "│        Categ│       Birthdays      ░ │                         │             │\n"
        "│             │                      ░ │                         │             │\n"
        "│             │  ░░░░░░░░░░░░░░░░░░░░░ │      Pick a month    ░  │             │\n"
        "│      ░░░░░░░│                        │                      ░  │ ance        │\n"
        "│             │                        │   ░░░░░░░░░░░░░░░░░░░░  │             │\n"
        "│             │                        │                         │ u      ░░   │\n"
        "│             └─────────────────── <F1> HELP ────────────────────┘        ░░   │\n"
        "│                                                                  ░░░░░░░░░   │\n"
        "│                                                                              │\n"
        "└─ <F3> About ────────────────────  <F1> HELP  ────────────────────────────────┘");
    // clang-format on
    struct Colours {
      // Rows and columns count from 1: the window's top left corner, in the picture's fourth line
      // after fourteen other characters, is (4, 15).
      int row, col;
      std::uint8_t attr;
    };
    // The window covers rows 4 to 22 and columns 15 to 66, so (10, 67) and (23, 20) lie just
    // outside it, in its black shadow. In row 15 the nine letters of "Birthdays" stand in columns
    // 50 to 58 and run through six colours from white to light green, starting again with white at
    // column 56.
    for (Colours c : std::initializer_list<Colours>{
             {1, 1, attribute(kDarkGrey, kBlack)},    // the main menu, dimmed
             {12, 70, attribute(kDarkGrey, kBlack)},  // its highlighted "Reports"
             {4, 15, attribute(kLightCyan, kBlue)},
             {4, 36, attribute(kBlack, kLightGrey)},
             {4, 45, attribute(kBlack, kBlue)},
             {5, 37, attribute(kBlack, kBlue)},
             {10, 67, attribute(kBlack, kBlack)},
             {23, 20, attribute(kBlack, kBlack)},
             {7, 23, attribute(kLightCyan, kBlue)},
             {14, 46, attribute(kLightCyan, kBlue)},
             {15, 47, attribute(kLightCyan, kBlue)},
             {15, 50, attribute(kWhite, kBlue)},
             {15, 51, attribute(kYellow, kBlue)},
             {15, 52, attribute(kLightMagenta, kBlue)},
             {15, 53, attribute(kLightRed, kBlue)},
             {15, 54, attribute(kLightCyan, kBlue)},
             {15, 55, attribute(kLightGreen, kBlue)},
             {15, 56, attribute(kWhite, kBlue)},
             {15, 57, attribute(kYellow, kBlue)},
             {15, 58, attribute(kLightMagenta, kBlue)},
             {22, 35, attribute(kYellow, kRed)},
             {10, 44, kHighlighted},  // "Pick a category", the first item
             {12, 21, attribute(kBlack, kLightGrey)},
             {11, 17, attribute(kBlack, kLightGrey)},
             {12, 38, attribute(kDarkGrey, kBlue)},
             {18, 45, attribute(kBlack, kLightGrey)},
         })
      EXPECT_EQ(s.machine.screen.attr(c.row, c.col), c.attr) << c.row << ", " << c.col;
    s.keys("Esc");
  });
  // With the report menu closed the main menu must have its colours back: the corner at (1, 1),
  // dark grey while dimmed, is red again.
  s.then([&] {
    EXPECT_NE(s.machine.screen.row_text(7).find("Main Menu"), std::string::npos);
    EXPECT_EQ(s.machine.screen.attr(12, 61), attribute(kWhite, kBlack));
    EXPECT_EQ(s.machine.screen.attr(1, 1), attribute(kRed, kBlack));
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::returned);
  // An item that printed by mistake would leave a job here; reports() passes over jobs that hold
  // nothing but the printer check.
  EXPECT_TRUE(reports().empty());
}

// "Down Esc" moves off the first item before leaving, so that leaving is also tried from another
// item.
TEST_F(ReportMenu, EscOrF4ReturnsWithoutPrinting) {
  for (const char* key : {"Esc", "F4", "Down Esc"}) {
    SCOPED_TRACE(key);
    s.keys(key);
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
  }
  // Looks at the raw jobs instead of reports(), so not even a printer check may have been sent.
  EXPECT_TRUE(s.machine.printer.jobs().empty());
}

TEST_F(ReportMenu, EachItemPrintsItsReportAndOffersTheMenuAgainUnchanged) {
  // Keys typed while a report prints are thrown away: the way back to the report menu is
  // typed once the report is done.
  struct Case {
    const char* keys;
    // Typed after the report to close the windows between it and the report menu; empty where the
    // item prints straight from the report menu.
    const char* back;
    const char* title;
    int item_row, item_col;
  };
  // The month item opens one form, so one Esc leads back. The category item goes through the pick
  // list and then Print What?, so it takes two.
  const Case cases[] = {
      {"Tab Enter", "", "All Addresses", 12, 21},
      {"Tab Tab Enter", "", "All Phone Numbers", 14, 19},
      {"Tab Tab Tab F10", "", "Birthdays Day", 16, 21},
      {"End Enter Down Down Enter", "Esc", "February Birthdays", 18, 45},
      {"Enter Enter Enter", "Esc Esc", "FAMILY Addresses", 10, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The printer keeps its jobs from one case to the next, so each case counts from the number
    // already there.
    const std::size_t printed = reports().size();
    std::string opened;
    s.then([&] {
      opened = s.machine.screen.text();
      s.keys(c.keys);
    });
    // Queued even when there is nothing to type, so that every case goes through the same three
    // steps.
    s.then([&] { s.keys(c.back); });
    s.then([&] {
      // A failed ASSERT leaves only this step, before back() could be called on an empty list. The
      // closing Esc is then not typed either.
      ASSERT_EQ(reports().size(), printed + 1);
      EXPECT_TRUE(title(reports().back()).starts_with(c.title)) << title(reports().back());
      EXPECT_EQ(s.machine.screen.text(), opened);
      // The highlight must come back to the item that was used, not to the first one.
      EXPECT_EQ(s.machine.screen.attr(c.item_row, c.item_col), kHighlighted);
      s.keys("Esc");
    });
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
  }
}

TEST_F(ReportMenu, EveryReportLeavesActionAsItFoundIt) {
  // Run without their menus, the category reports and the month report find their choice in these
  // globals, so both are set beforehand.
  book::CUR_CATEGORY = "FAMILY";
  book::PICKED_MONTH = "2";
  const std::function<void()> procedures[] = {ADD_RPT,      ADD_CAT_RPT, PRN_NAM_ADD,
                                              PHONE_RPT,    PHONE_CAT,   ALL_BDAY_RPT,
                                              CAT_BDAY_RPT, BDAY_MO_RPT, CO_RPT};
  for (std::int16_t action : {0, 2, 4}) {
    for (const std::function<void()>& report : procedures) {
      // Not one of the tried actions, so a run that ends before the report returns fails the
      // comparison below.
      std::int16_t after = -1;
      EXPECT_EQ(s.run([&] {
        book::ACTION = action;
        report();
        after = book::ACTION;
      }),
                End::returned);
      EXPECT_EQ(after, action);
    }
  }
  // Three actions times nine procedures: each run must also have printed a report, otherwise an
  // unchanged ACTION would prove little.
  EXPECT_EQ(reports().size(), 27u);
}

TEST_F(ReportMenu, AnOfflinePrinterIsAskedAgainUntilItIsBackAndThenTheReportPrints) {
  s.machine.printer.set_offline("PRINTER NOT READY");
  std::string opened;
  s.then([&] {
    opened = s.machine.screen.text();
    s.keys("Tab Enter");
  });
  // Shared by the first prompt and the one after a failed retry, which must look the same.
  auto prompt_shown = [&] {
    EXPECT_TRUE(screen_shows(9, 9, "┌────────────────────────── Printer "));
    EXPECT_TRUE(screen_shows(11, 12, "The report cannot go to the printer:"));
    // The blank after the message is part of the match, so the text must end there and not run on.
    EXPECT_TRUE(screen_shows(12, 12, "PRINTER NOT READY "));
    EXPECT_TRUE(screen_shows(15, 12, "Press Enter to try again, Esc to give the report up."));
    EXPECT_EQ(s.machine.screen.attr(15, 18), attribute(kYellow, kRed));  // the pause, Enter
    // The prompt starts at row 9, so the menu's title in row 4 must still be visible above it.
    EXPECT_TRUE(report_menu_open());
  };
  s.then([&] {
    prompt_shown();
    s.keys("Enter");  // still offline
  });
  s.then([&] {
    prompt_shown();
    EXPECT_TRUE(s.machine.printer.jobs().empty());
    // Must come before Enter, since that key makes the program try the printer again.
    s.machine.printer.set_online();
    s.keys("Enter");
  });
  s.then([&] {
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(title(reports()[0]).starts_with("All Addresses"));
    // The prompt must leave no trace: the screen equals the one saved before the report was
    // chosen.
    EXPECT_EQ(s.machine.screen.text(), opened);
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
}

TEST_F(ReportMenu, GivingUpStopsTheReportAndLeavesTheRecordAndTheFilesAsTheyWere) {
  s.machine.printer.set_offline("PRINTER NOT READY");
  std::string opened;
  std::map<std::string, std::vector<std::uint8_t>> before;
  int mutations = 0;
  s.then([&] {
    opened = s.machine.screen.text();
    // Taken once the menu is open, so that only what happens from the choice of the report onwards
    // is compared.
    before = file_bytes();
    mutations = s.files.mutations();
    s.keys("Tab Tab Enter");
  });
  s.then([&] {
    EXPECT_TRUE(screen_shows(12, 12, "PRINTER NOT READY "));
    s.keys("Esc");
  });
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text(), opened);
    // The phone report reads through NAMES, so giving up has to restore both the file position and
    // the record in memory to Baker, record 2.
    EXPECT_EQ(book::NAMES().pointer(), 2u);
    EXPECT_EQ(book::NAM.LNAME.clip(), "Baker");
    // The count also catches a write that puts back the same bytes, which comparing contents would
    // miss.
    EXPECT_EQ(s.files.mutations(), mutations);
    EXPECT_EQ(file_bytes(), before);
    s.keys("Esc");
  });
  // Gives the run a current record other than the first, so that a report that simply went back to
  // the start would be noticed.
  EXPECT_EQ(s.run([] {
    book::NAMES().get(2);
    RPT_MENU();
  }),
            End::returned);
  EXPECT_TRUE(s.machine.printer.jobs().empty());
}

// Once part of the report has gone out, the prompt says what giving up does to it.
TEST_F(ReportMenu, APromptAfterPartOfTheReportWentOutSaysWhatGivingUpDoes) {
  struct Case {
    bool takes_back;
    const char* said;
  };
  for (Case c : {Case{true, "Esc leaves the printer file as it was before the report."},
                 Case{false, "What the printer was sent already cannot be taken back."}}) {
    SCOPED_TRACE(c.said);
    s.machine.printer.set_takes_back(c.takes_back);
    // The printer check takes one byte, the report 100 of its own.
    s.machine.printer.fill_after(101, "No space left on device");
    s.keys("Tab Enter");
    s.then([&] {
      EXPECT_TRUE(screen_shows(12, 12, "No space left on device "));
      EXPECT_TRUE(screen_shows(16, 12, c.said));
      s.keys("Esc");
    });
    // The first Esc gave up the report and led back to the report menu; this one closes that menu.
    s.then([&] { s.keys("Esc"); });
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
    s.machine.printer.set_online();
    const platform::PrintedJob& job = s.machine.printer.jobs().back();
    EXPECT_TRUE(job.given_up);
    // Of the 101 bytes accepted, the printer check used one, so 100 of the report went out. They
    // stay in the job unless the printer can take them back.
    EXPECT_EQ(job.bytes.size(), c.takes_back ? 0u : 100u);
  }
}

TEST_F(ReportMenu, F1ShowsTheHelpOfEachMenu) {
  struct Case {
    const char* keys;
    const char* first_line;
  };
  // The later cases open a further menu first, so the help must follow the menu in front and not
  // stay with the report menu.
  for (Case c : {Case{"F1", "The report menu: what to print."},
                 {"Enter Enter F1", "Print What?: the reports of the category just picked."},
                 {"End Enter F1", "Pick a Month: the birthdays of one month."}}) {
    SCOPED_TRACE(c.keys);
    s.keys(c.keys);
    // No key closes the help, so the run stops with it still on the screen, where the next line
    // looks for it.
    EXPECT_EQ(s.run(RPT_MENU), End::keys_ran_out);
    EXPECT_NE(s.screen().find(c.first_line), std::string::npos) << s.screen();
  }
}

}  // namespace
}  // namespace kithly::reports::testing
