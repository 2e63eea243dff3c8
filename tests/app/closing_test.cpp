#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "book/globals.h"
#include "book/program_files.h"
#include "platform_doubles/memory_file_system.h"
#include "screen/program_exit.h"
#include "support/session.h"

// The end of the program: a disk that refuses any write or sync of the files' close is told
// of, in a stop message and on standard error, and the program ends with exit code 1.
namespace kithly::testing {
namespace {

using End = Session::End;
using Fault = platform::MemoryFileSystem::Fault;

constexpr const char* kStopText = "'Cannot Close SETUP.DAT - Error: I/O ERROR'";
constexpr const char* kReason =
    "Cannot Close SETUP.DAT - Error: I/O ERROR\nEvery save is kept, but the disk may be failing.";

// The first start: the date, then the settings saved with F10, which leaves SETUP's save in
// its log for the close to apply. `at_main_menu` runs there, before F4 ends the program.
void first_day_to_f4(Session& s, std::function<void()> at_main_menu) {
  s.keys("Enter F10");
  s.then([&s, at_main_menu = std::move(at_main_menu)] {
    EXPECT_NE(s.machine.screen.row_text(7).find("Main Menu"), std::string::npos);
    at_main_menu();
    s.keys("F4");
  });
}

int mutations_of_the_close() {
  Session s;
  int before = 0;
  first_day_to_f4(s, [&] { before = s.files.mutations(); });
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_EQ(s.exit_code(), 0);
  return s.files.mutations() - before;
}

TEST(Closing, AFailedWriteOrSyncAtCloseStopsTheProgramWithExitCode1) {
  const int mutations = mutations_of_the_close();
  ASSERT_GT(mutations, 0);
  for (int nth = 1; nth <= mutations; ++nth) {
    SCOPED_TRACE(nth);
    Session s;
    bool stop_shown = false;
    first_day_to_f4(s, [&] { s.files.inject(nth, Fault::io_error); });
    s.then([&] {
      stop_shown = s.machine.screen.text().find(kStopText) != std::string::npos;
      s.keys("Esc");
    });
    EXPECT_EQ(s.run(), End::returned);
    EXPECT_TRUE(stop_shown) << s.screen();
    EXPECT_EQ(s.exit_code(), screen::kStoppedExitCode);
    EXPECT_EQ(s.stop_reason(), kReason);
    // The settings were saved all the same: the next start finds them.
    s.with_files([] {
      book::SETUP().get(1);
      EXPECT_EQ(book::SETUP().error_code(), 0);
      EXPECT_EQ(book::SET.SOUND, "On");
    });
  }
}

// Enter ends the program too: there is nothing left to go on to.
TEST(Closing, EnterInTheStopMessageEndsTheProgramAsEscDoes) {
  Session s;
  first_day_to_f4(s, [&] { s.files.inject(1, Fault::io_error); });
  s.then([&] { s.keys("Enter"); });
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_EQ(s.exit_code(), screen::kStoppedExitCode);
  EXPECT_EQ(s.stop_reason(), kReason);
  EXPECT_EQ(s.machine.keys.keys_left(), 0u);
}

}  // namespace
}  // namespace kithly::testing
