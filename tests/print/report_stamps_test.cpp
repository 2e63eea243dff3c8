#include <gtest/gtest.h>

#include "platform_doubles/headless_platform.h"
#include "print/report_run.h"

// The date of a page header is the day it is printed on, however long the report waited.
namespace kithly::print {
namespace {

TEST(ReportStamps, AReportLeftWaitingAWholeDayPrintsTheNewDate) {
  platform::VirtualClock clock;
  Stamps stamps;
  stamps.take(clock);
  const std::string first = stamps.date;
  clock.advance(1000);
  stamps.take(clock);
  EXPECT_EQ(stamps.date, first);
  // Back at the same minute of the next day.
  clock.advance(24 * 60 * 60 * 1000 - 1000);
  stamps.take(clock);
  EXPECT_NE(stamps.date, first);
}

}  // namespace
}  // namespace kithly::print
