#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "print/report_format.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"
#include "screen/screen.h"

namespace kithly::reports {
namespace {

using testing::Page;
using testing::Person;

const Person kSpringfield{
    .address = "1 Main St", .city = "Springfield", .state = "IL", .zip = "62701"};

Page address_page(int number, const std::string& time = " 9:05AM") {
  Page p;
  p.at(1, 1, " 1/05/90").at(1, 73, time).at(2, 35, "All Addresses");
  p.at(4, 14, "Name & Address").at(5, 1, std::string(79, '_'));
  return p.at(56, 39, "PAGE").at(56, 44, print::page_number(static_cast<std::int16_t>(number)));
}

// The block of numbered person `i` from line `first` (its blank line).
void address_block(Page& p, int first, int i) {
  p.at(first + 1, 13, "Ann " + testing::numbered(i)).at(first + 2, 13, "1 Main St");
  p.at(first + 4, 13, "Springfield IL 62701").at(first + 5, 19, std::string(45, '_'));
}

// A clock that moves one minute on every look at the time.
class TickingClock : public platform::Clock {
 public:
  platform::CivilDate today() override { return {1990, 1, 5}; }
  int hundredths_of_day() override { return testing::at_time(9, minutes_++); }
  long long steady_milliseconds() override { return 0; }

 private:
  int minutes_ = 0;
};

// A clock on which each look at the time is ten milliseconds after the one before, so that
// the report looks at the keyboard after every section.
class BusyClock : public platform::Clock {
 public:
  platform::CivilDate today() override { return {1990, 1, 5}; }
  int hundredths_of_day() override { return testing::at_time(9, 5); }
  long long steady_milliseconds() override { return ms_ += 10; }

 private:
  long long ms_ = 0;
};

// A key that arrives at the n-th look at the keyboard.
class LateKey : public platform::Keyboard {
 public:
  LateKey(int code, int arrives_at) : code_(code), arrives_at_(arrives_at) {}
  int read_key() override {
    taken_ = true;
    return code_;
  }
  std::optional<int> peek_key() override {
    if (taken_ || ++looks_ < arrives_at_) return std::nullopt;
    return code_;
  }
  bool wait_for_key(int) override { return false; }
  int looks() const { return looks_; }

 private:
  int code_;
  int arrives_at_;
  int looks_ = 0;
  bool taken_ = false;
};

class AddressReport : public testing::ReportTest {};

TEST_F(AddressReport, AnEmptyFileGivesOnePageNumberedOne) {
  ADD_RPT();
  testing::expect_pages(printed_pages(), {address_page(1)});
}

TEST_F(AddressReport, EightPeopleFillAPageAndTheNinthOpensTheNextWithItsReadingTime) {
  TickingClock ticking;
  use_clock(ticking);
  add_numbered(8, kSpringfield);
  ADD_RPT();
  Page full = address_page(1, " 9:00AM");
  for (int k = 1; k <= 8; ++k) address_block(full, 6 * k, k);
  testing::expect_pages(printed_pages(), {full});

  Person ninth = kSpringfield;
  ninth.fname = "Ann";
  ninth.lname = testing::numbered(9);
  add(ninth);
  TickingClock from_nine;
  use_clock(from_nine);
  ADD_RPT();
  // One stamp per page header: page 1 from the first look at the time, page 2 from the next.
  Page first = address_page(1, " 9:00AM");
  for (int k = 1; k <= 8; ++k) address_block(first, 6 * k, k);
  Page second = address_page(2, " 9:01AM");
  address_block(second, 6, 9);
  testing::expect_pages(printed_pages(), {first, second});
}

// A report never ends silently short: the damaged record is left out, the printout ends
// saying so, and a stop message tells the user.
TEST_F(AddressReport, ADamagedRecordMakesTheReportSayItIsIncomplete) {
  add_numbered(3, kSpringfield);
  book::NAMES().close();
  std::vector<std::uint8_t> data = *files_.contents("data/NAMES.DAT");
  data[512 + (book::names_def().record_size + 12) + 40] ^= 0x40;
  files_.set_contents("data/NAMES.DAT", data);
  book::NAMES().open();
  // Enter for the stop message, unseen by the report's look for F4; the screen as it
  // waits for it.
  class EnterSeeingTheScreen : public platform::Keyboard {
   public:
    explicit EnterSeeingTheScreen(const platform::ScreenCapture& screen) : screen_(screen) {}
    int read_key() override {
      seen = screen_.text();
      return key::kEnter;
    }
    std::optional<int> peek_key() override { return std::nullopt; }
    bool wait_for_key(int) override { return false; }
    std::string seen;

   private:
    const platform::ScreenCapture& screen_;
  } enter(headless_.screen);
  platform::Platform answering{
      headless_.screen,    enter, headless_.clock, headless_.speaker, headless_.printer,
      headless_.resources, files_};
  screen::install(answering);
  ADD_RPT();
  const std::string& bytes = headless_.printer.jobs().back().bytes;
  EXPECT_NE(bytes.find(testing::numbered(3)), std::string::npos);
  EXPECT_EQ(bytes.find(testing::numbered(2)), std::string::npos);
  EXPECT_NE(bytes.find("REPORT INCOMPLETE: 1 damaged record left out; see kithly-tool check"),
            std::string::npos)
      << bytes;
  EXPECT_NE(enter.seen.find("'Report incomplete: 1 damaged record left out"), std::string::npos)
      << enter.seen;
}

TEST_F(AddressReport, APersonWithoutAddressLinesGetsTheNoAddressNote) {
  add({.fname = "Bo", .lname = "Nomad", .city = "Springfield", .state = "IL", .zip = "62701"});
  ADD_RPT();
  Page p = address_page(1);
  p.at(7, 13, "Bo Nomad").at(10, 13, "No address has been entered.");
  testing::expect_pages(printed_pages(), {p.at(11, 19, std::string(45, '_'))});
}

TEST_F(AddressReport, TimeStampsAroundMidnightAndNoon) {
  struct {
    int hundredths;
    const char* printed;
  } cases[] = {{testing::at_time(0, 5), "12:05AM"}, {testing::at_time(12, 30), "12:30PM"}};
  for (const auto& c : cases) {
    headless_.clock.set({1990, 1, 5}, c.hundredths);
    ADD_RPT();
    std::vector<std::vector<std::string>> pages = printed_pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], " 1/05/90" + std::string(64, ' ') + c.printed);
  }
}

TEST_F(AddressReport, F4WhilePageTwoPrintsFinishesThatPageAndReadsTheCallersRecordBack) {
  add_numbered(20, kSpringfield);
  book::NAMES().get(3);
  LateKey f4(key::kF4, 11);  // seen after the 10th block: the page break is a look too
  use_keyboard(f4);
  BusyClock busy;
  use_clock(busy);
  ADD_RPT();
  Page first = address_page(1);
  for (int k = 1; k <= 8; ++k) address_block(first, 6 * k, k);
  Page second = address_page(2);
  address_block(second, 6, 9);
  address_block(second, 12, 10);
  testing::expect_pages(printed_pages(), {first, second});
  EXPECT_EQ(book::NAMES().pointer(), 3u);
  EXPECT_EQ(book::NAM.LNAME.clip(), "Person03");
}

// Within a few milliseconds the keyboard is looked at once, at the first record, and then
// before each page break: F4 pressed during a page still ends the report with that page.
TEST_F(AddressReport, TheKeyboardIsLookedAtOnAClockAndBeforeEachPageBreak) {
  add_numbered(20, kSpringfield);
  LateKey never(key::kF4, 100);
  use_keyboard(never);
  ADD_RPT();
  EXPECT_EQ(never.looks(), 3);  // the first block, and before blocks 9 and 17
  EXPECT_EQ(printed_pages().size(), 3u);

  LateKey during_page_one(key::kF4, 2);
  use_keyboard(during_page_one);
  ADD_RPT();
  Page first = address_page(1);
  for (int k = 1; k <= 8; ++k) address_block(first, 6 * k, k);
  testing::expect_pages(printed_pages(), {first});
}

// A clock that stands still and counts the looks at it.
class CountingClock : public platform::Clock {
 public:
  platform::CivilDate today() override { return {1990, 1, 5}; }
  int hundredths_of_day() override { return testing::at_time(9, 5); }
  long long steady_milliseconds() override {
    ++reads;
    return 0;
  }
  int reads = 0;
};

// Reading the clock costs more than printing a record: while no look at the keyboard is due
// it is read after longer and longer runs of sections, besides the look at each page break
// and the header's check of each page that less than a minute has passed.
TEST_F(AddressReport, WhileNoLookIsDueTheClockIsReadFarLessThanOnceASection) {
  add_numbered(400, kSpringfield);
  CountingClock counting;
  use_clock(counting);
  ADD_RPT();
  ASSERT_EQ(printed_pages().size(), 50u);
  EXPECT_LT(counting.reads, 49 + 50 + 20);
}

TEST_F(AddressReport, OtherKeysAreThrownAway) {
  add_numbered(2, kSpringfield);
  ASSERT_TRUE(headless_.type("'ab' Esc F5 Enter"));
  ADD_RPT();
  Page p = address_page(1);
  address_block(p, 6, 1);
  address_block(p, 12, 2);
  testing::expect_pages(printed_pages(), {p});
  EXPECT_EQ(headless_.keys.keys_left(), 0u);
}

TEST_F(AddressReport, ARequestToEndTheProgramStopsTheReportAndStaysForTheCaller) {
  add_numbered(9, kSpringfield);
  ASSERT_TRUE(headless_.type("Terminate"));
  ADD_RPT();
  Page p = address_page(1);
  address_block(p, 6, 1);
  testing::expect_pages(printed_pages(), {p});
  EXPECT_EQ(headless_.keys.keys_left(), 1u);
}

TEST_F(AddressReport, GivingUpOnTheDestinationPrintsNothingAndRestoresTheRecord) {
  add_numbered(3, kSpringfield);
  book::NAMES().get(2);
  headless_.printer.set_offline("PRINTER NOT READY");
  int asked = 0;
  print::set_device_error_handler([&](const print::DeviceError& error) {
    ++asked;
    EXPECT_EQ(error.text, "PRINTER NOT READY");
    EXPECT_EQ(error.giving_up, print::GivingUp::nothing_sent);
    return print::DeviceAnswer::give_up;
  });
  ADD_RPT();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(headless_.printer.jobs().empty());
  EXPECT_EQ(book::NAM.LNAME.clip(), "Person02");
  EXPECT_EQ(book::NAMES().pointer(), 2u);
}

TEST_F(AddressReport, RetryingAfterTheDestinationCameBackPrintsTheWholeReport) {
  add_numbered(1, kSpringfield);
  headless_.printer.set_offline("PRINTER OFF LINE");
  print::set_device_error_handler([&](const print::DeviceError&) {
    headless_.printer.set_online();
    return print::DeviceAnswer::retry;
  });
  ADD_RPT();
  Page p = address_page(1);
  address_block(p, 6, 1);
  testing::expect_pages(printed_pages(), {p});
}

}  // namespace
}  // namespace kithly::reports
