#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

// The quit screen's fields: a stop, the pause "ENTER" and a stop after it; no help id.
class PauseField : public ScreenSession {
 protected:
  PauseField()
      : quit_(open_screen(full_screen(attribute(kYellow, kBlack), "",
                                      {
                                          text(15, 30, "<     >", on(kLightCyan, kBlack)),
                                          stop(15, 31),
                                          pause(15, 31, "ENTER", on(kYellow, kBlack)),
                                          stop(15, 31),
                                      }))) {
    help_file("KITHLY.HLP");
    alert();
    alert(key::kF10);
    alert(key::kF4);
    accept();  // field 1
  }
  void expect_completed(int field, int key) {
    accept();
    EXPECT_EQ(field_number(), field);
    EXPECT_EQ(last_key(), key);
  }
  ScreenHandle quit_;
};

TEST_F(PauseField, ShowsItsPromptWhileItWaitsAndPutsTheCellsBack) {
  headless_.keys.then([&] {
    EXPECT_EQ(at(15, 30, 7), "<ENTER>");
    EXPECT_EQ(attr(15, 31), attribute(kYellow, kBlack));
    keys("Enter");
  });
  expect_completed(2, key::kEnter);
  EXPECT_EQ(at(15, 30, 7), "<     >");
  expect_completed(3, key::kEnter);
}

TEST_F(PauseField, AnyKeyCompletesItAndEscOrUpMoveBack) {
  // F1 with no help topic is an ordinary key: the pause completes with it.
  for (int key : {static_cast<int>('x'), key::kF1, key::kPgDn, key::kF10}) {
    SCOPED_TRACE(key);
    headless_.keys.press(key);
    expect_completed(2, key);
    select(2);
  }
  keys("Up");
  expect_completed(1, key::kUp);
  keys("Esc");
  expect_completed(1, key::kEsc);
}

TEST_F(PauseField, TheAutomaticAdvanceTakesEnterWithoutWaiting) {
  select(2);
  select();
  expect_completed(2, 0);
  expect_completed(3, 0);
}

}  // namespace
}  // namespace kithly::screen
