#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/session.h"

// The checks a scripted step holds are made or the test fails: a run that ends before
// the program waits for the step cannot pass in silence.
namespace kithly::testing {
namespace {

using End = Session::End;

TEST(SessionSteps, AStepTheRunNeverCameToFailsTheTest) {
  Session s;
  bool ran = false;
  s.then([&] { ran = true; });
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s.run([] {}), End::returned), "steps never ran");
  EXPECT_FALSE(ran);

  // Nothing of the first run is left over to run in the next one.
  EXPECT_EQ(s.run(), End::keys_ran_out);
  EXPECT_FALSE(ran);
}

TEST(SessionSteps, StepsThatRanPassAndTheScreenIsTakenAfterTheLast) {
  Session s;
  int ran = 0;
  s.then([&] {
    ++ran;
    s.keys("Down");
  });
  s.then([&] { ++ran; });
  EXPECT_EQ(s.run(), End::keys_ran_out);
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace kithly::testing
