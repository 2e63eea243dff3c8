#include <gtest/gtest.h>

#include <string>

#include "book/globals.h"
#include "reports/menu_session.h"
#include "reports/reports.h"

// A report printed from the report menu on a printer that takes its bytes slowly, and on
// a print command that ends before it has taken the whole report.
namespace kithly::reports::testing {
namespace {

using End = kithly::testing::Session::End;

// 512 bytes every 20 ms, as a slow print command reads them.
constexpr std::size_t kSlowBytes = 512;
constexpr int kSlowMs = 20;

class SlowPrinter : public MenuSession {
 protected:
  // Adds people until the book holds `count` more than the three of the menu session.
  void add_people(int count) {
    s.with_files([&] {
      for (; added_ < count; ++added_)
        add({.fname = "Dan", .lname = "Zed" + std::to_string(1000 + added_)});
    });
  }
  int added_ = 0;

  // All Addresses from the report menu, on the printer as it is set; the screen the menu
  // showed before it.
  std::string print_all_addresses(const std::string& keys_while_printing = "") {
    std::string opened;
    s.then([&] {
      opened = s.machine.screen.text();
      s.keys("Tab Enter " + keys_while_printing);
    });
    s.then([&] {
      EXPECT_EQ(s.machine.keys.keys_left(), 0u);
      s.keys("Esc");
    });
    EXPECT_EQ(s.run(RPT_MENU), End::returned);
    return opened;
  }
};

TEST_F(SlowPrinter, KeysTypedWhileTheLastPagesWaitForThePrinterAreThrownAway) {
  add_people(100);  // 13 pages, which wait for the printer only once the report is closed
  print_all_addresses();
  const std::string whole = reports().back();

  s.machine.printer.take_slowly(kSlowBytes, kSlowMs);
  const long long before = s.machine.clock.elapsed_milliseconds();
  std::string seen;
  s.then([&] {
    s.keys("Tab Enter Wait:20 Enter Wait:20 Down Wait:20 Tab");
    seen = s.machine.screen.text();
  });
  s.then([&] {
    // Enter printed nothing again, Down and Tab left the highlight where it was.
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports().back(), whole);
    EXPECT_EQ(s.machine.screen.text(), seen);
    EXPECT_GT(s.machine.clock.elapsed_milliseconds() - before, 600);  // the keys came meanwhile
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
  EXPECT_GE(s.machine.clock.elapsed_milliseconds() - before,
            static_cast<long long>(whole.size() / kSlowBytes) * kSlowMs);
}

// F4 ends the report with the page the printer is taking: the pages it had not begun are
// never sent, and the report menu stays open.
TEST_F(SlowPrinter, F4WhilePagesWaitEndsTheReportWithThePageThePrinterIsTaking) {
  struct Case {
    int people;
    int f4_after_hundredths;
  };
  for (Case c : {Case{100, 30},      // a report under one batch, all of it waiting at the close
                 Case{400, 30},      // in the first batch of pages
                 Case{400, 200}}) {  // in a later batch
    SCOPED_TRACE(std::to_string(c.people) + " people, F4 after " +
                 std::to_string(c.f4_after_hundredths));
    add_people(c.people);
    s.machine.printer.take_slowly(0, 0);
    print_all_addresses();
    const std::string whole = reports().back();
    const Paper whole_paper = lay_out(whole);

    s.machine.printer.take_slowly(kSlowBytes, kSlowMs);
    print_all_addresses("Wait:" + std::to_string(c.f4_after_hundredths) + " F4");
    const std::string cut = reports().back();
    const Paper paper = lay_out(cut);
    EXPECT_TRUE(paper.faults.empty()) << paper.faults.front();
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
    // The printer check and then 512 bytes each 20 ms: the page holding the byte the
    // printer was taking when F4 came, give or take the turn in which it was seen.
    const std::size_t taking = (c.f4_after_hundredths * 10 / kSlowMs - 1) * kSlowBytes;
    std::size_t page = 0;
    for (std::size_t end = whole.find('\f'); end != std::string::npos && end < taking;
         end = whole.find('\f', end + 1))
      ++page;
    EXPECT_NEAR(static_cast<double>(paper.pages.size()), static_cast<double>(page + 1), 1.0);
    EXPECT_LT(paper.pages.size(), whole_paper.pages.size());
    EXPECT_EQ(book::RPT_PAGE, static_cast<int>(paper.pages.size()));
  }
}

TEST_F(SlowPrinter, APrintCommandThatHasEndedIsNotOfferedAgain) {
  add_people(40);
  s.machine.printer.end_after(5000, "the print command head stopped taking the report");
  std::string opened;
  int prompts = 0;
  s.then([&] {
    opened = s.machine.screen.text();
    s.keys("Tab Enter");
  });
  s.then([&] {
    ++prompts;
    EXPECT_TRUE(screen_shows(11, 12, "The print command has ended; the report cannot go on:"));
    EXPECT_TRUE(screen_shows(12, 12, "the print command head stopped taking the report"));
    EXPECT_TRUE(screen_shows(15, 12, "Press Enter or Esc to give the report up."));
    EXPECT_TRUE(screen_shows(16, 12, "What the printer was sent already cannot be taken back."));
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text(), opened);
    s.keys("Esc");
  });
  EXPECT_EQ(s.run(RPT_MENU), End::returned);
  EXPECT_EQ(prompts, 1);
  ASSERT_EQ(s.machine.printer.jobs().size(), 2u);
  EXPECT_TRUE(s.machine.printer.jobs().back().given_up);
}

}  // namespace
}  // namespace kithly::reports::testing
