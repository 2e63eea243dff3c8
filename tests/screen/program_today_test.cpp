#include "screen/program_today.h"

#include <gtest/gtest.h>

#include "platform_doubles/headless_platform.h"

namespace kithly::screen {
namespace {

using platform::CivilDate;

TEST(ProgramToday, KeepsItsDistanceFromTheComputersDateForTheRun) {
  platform::HeadlessPlatform hp;
  // 23:00 in hundredths of a second, so that two more hours cross midnight.
  hp.clock.set({2024, 3, 14}, 23 * 360000);
  reset_program_today();
  EXPECT_EQ(program_today(hp.clock), (CivilDate{2024, 3, 14})) << "the computer's date at first";

  move_program_today(hp.clock, {2001, 2, 28});
  EXPECT_EQ(program_today(hp.clock), (CivilDate{2001, 2, 28}));
  EXPECT_EQ(hp.clock.today(), (CivilDate{2024, 3, 14})) << "the computer's date stays";
  EXPECT_EQ(hp.clock.hundredths_of_day(), 23 * 360000) << "setting today keeps the time of day";

  hp.clock.advance(2 * 60 * 60 * 1000);  // past the computer's midnight
  // 2001 is no leap year, so 1 March follows 28 February.
  EXPECT_EQ(program_today(hp.clock), (CivilDate{2001, 3, 1}));

  move_program_today(hp.clock, hp.clock.today());
  EXPECT_EQ(program_today(hp.clock), (CivilDate{2024, 3, 15}));
  move_program_today(hp.clock, {1999, 12, 31});
  reset_program_today();
  EXPECT_EQ(program_today(hp.clock), (CivilDate{2024, 3, 15})) << "a new run";
}

}  // namespace
}  // namespace kithly::screen
