#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/key_codes.h"
#include "platform_doubles/headless_platform.h"
#include "platform_doubles/memory_file_system.h"

namespace kithly::platform {
namespace {

TEST(HeadlessKeyboard, GivesTheScriptThenEndsIt) {
  HeadlessPlatform hp;
  ASSERT_TRUE(hp.type("F10 'ab'"));
  EXPECT_EQ(hp.keys.peek_key(), key::kF10);
  EXPECT_EQ(hp.keys.read_key(), key::kF10);
  EXPECT_EQ(hp.keys.read_key(), 'a');
  EXPECT_TRUE(hp.keys.wait_for_key(50));
  EXPECT_EQ(hp.keys.read_key(), 'b');
  EXPECT_EQ(hp.keys.peek_key(), std::nullopt);
  EXPECT_THROW(hp.keys.read_key(), ScriptEnded);
  EXPECT_EQ(hp.keys.keys_read(), 3);
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 0) << "reading keys takes no time";
}

TEST(HeadlessKeyboard, ABadScriptAddsNothing) {
  HeadlessPlatform hp;
  EXPECT_FALSE(hp.type("Enter Entr"));
  EXPECT_EQ(hp.keys.script_error(), "unknown key name 'Entr'");
  EXPECT_EQ(hp.keys.keys_left(), 0u);
}

TEST(HeadlessKeyboard, StepsFeedKeysWhenTheScriptRunsOut) {
  HeadlessPlatform hp;
  ASSERT_TRUE(hp.type("Enter"));
  std::vector<std::string> seen;
  hp.keys.then([&] {
    seen.push_back("first");
    ASSERT_TRUE(hp.type("Esc F4"));
  });
  hp.keys.then([&] { seen.push_back("empty"); });
  hp.keys.then([&] { hp.keys.press(key::kF10); });
  EXPECT_EQ(hp.keys.read_key(), key::kEnter);
  EXPECT_FALSE(hp.keys.wait_for_key(10)) << "a timed wait does not run steps";
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(hp.keys.read_key(), key::kEsc);
  EXPECT_EQ(hp.keys.read_key(), key::kF4);
  EXPECT_EQ(hp.keys.read_key(), key::kF10) << "a step that types nothing is passed over";
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "empty"}));
  EXPECT_THROW(hp.keys.read_key(), ScriptEnded);
}

TEST(HeadlessKeyboard, WaitsMoveTheClock) {
  HeadlessPlatform hp;
  ASSERT_TRUE(hp.type("'S' Wait:60 'm'"));
  EXPECT_EQ(hp.keys.read_key(), 'S');
  EXPECT_EQ(hp.keys.peek_key(), std::nullopt) << "the user is still pausing";
  EXPECT_FALSE(hp.keys.wait_for_key(50));
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 500);
  EXPECT_TRUE(hp.keys.wait_for_key(50)) << "the key arrives 100 ms into this wait";
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 600);
  EXPECT_EQ(hp.keys.read_key(), 'm');

  ASSERT_TRUE(hp.type("Wait:30 Enter"));
  EXPECT_EQ(hp.keys.read_key(), key::kEnter) << "read_key waits out the pause";
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 900);
  EXPECT_FALSE(hp.keys.wait_for_key(25)) << "nothing typed: the whole time passes";
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 1150);
}

TEST(HeadlessKeyboard, APauseCountsFromWhenThePreviousKeyWasTaken) {
  HeadlessPlatform hp;
  ASSERT_TRUE(hp.type("Enter Wait:50 Esc"));
  hp.clock.advance(2000);  // a long tone before the program reads Enter
  EXPECT_EQ(hp.keys.read_key(), key::kEnter);
  EXPECT_FALSE(hp.keys.peek_key().has_value());
  EXPECT_FALSE(hp.keys.wait_for_key(49));
  EXPECT_TRUE(hp.keys.wait_for_key(1));
}

TEST(VirtualClock, MovesOnlyWhenTheProgramWaits) {
  HeadlessPlatform hp;
  EXPECT_EQ(hp.clock.today(), (CivilDate{2000, 1, 1}));
  EXPECT_EQ(hp.clock.hundredths_of_day(), 9 * 360000);
  hp.clock.set({2024, 2, 28}, 23 * 360000 + 59 * 6000 + 5975);  // 23:59:59.75
  hp.speaker.tone(440, 250);
  EXPECT_EQ(hp.speaker.tones(), (std::vector<Tone>{{440, 250}}));
  EXPECT_EQ(hp.clock.today(), (CivilDate{2024, 2, 29}));
  EXPECT_EQ(hp.clock.hundredths_of_day(), 0);
  hp.clock.advance(86400000);
  EXPECT_EQ(hp.clock.today(), (CivilDate{2024, 3, 1}));
  EXPECT_EQ(hp.clock.elapsed_milliseconds(), 250 + 86400000);
}

TEST(ScreenCapture, ShowsTextThroughCodePage437) {
  HeadlessPlatform hp;
  EXPECT_EQ(hp.row_text(1), std::string(80, ' '));
  CellGrid cells;
  cells.fill(Cell{});
  const std::string title("\xC9\xCD Smith \x00\x01", 11);
  for (std::size_t i = 0; i < title.size(); ++i) {
    cells[kScreenCols * 2 + i] = {static_cast<std::uint8_t>(title[i]), 0x1E};
  }
  cells[kScreenRows * kScreenCols - 1] = {'Z', 0x8F};
  hp.screen.show(cells, {CursorShape::insert, 3, 4});
  EXPECT_EQ(hp.row_text(3), "╔═ Smith  ☺" + std::string(69, ' '));
  EXPECT_EQ(hp.screen.text_at(3, 4, 5), "Smith");
  EXPECT_EQ(hp.cell(3, 4), (Cell{'S', 0x1E}));
  EXPECT_EQ(hp.screen.attr(25, 80), 0x8F);
  EXPECT_EQ(hp.cell(25, 80).ch, 'Z');
  EXPECT_EQ(hp.screen.cursor().shape, CursorShape::insert);
  EXPECT_EQ(hp.screen.cursor().col, 4);
  EXPECT_EQ(hp.screen.shows(), 1);
  const std::string all = hp.screen.text();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 24);
  EXPECT_TRUE(all.ends_with(std::string(79, ' ') + "Z"));
}

TEST(CapturingPrinter, KeepsEachJobAndFailsWhenOffline) {
  HeadlessPlatform hp;
  std::string error;
  auto job = hp.printer.acquire(error);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->write("page\r\n\f"));
  hp.printer.set_offline("PRINTER NOT READY");
  EXPECT_FALSE(job->write("more"));
  EXPECT_EQ(job->error(), "PRINTER NOT READY");
  EXPECT_EQ(hp.printer.acquire(error), nullptr);
  EXPECT_EQ(error, "PRINTER NOT READY");
  hp.printer.set_online();
  EXPECT_TRUE(job->write("more"));
  EXPECT_TRUE(job->finish());
  auto second = hp.printer.acquire(error);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->write("\r"));
  ASSERT_EQ(hp.printer.jobs().size(), 2u);
  EXPECT_EQ(hp.printer.jobs()[0].bytes, "page\r\n\fmore");
  EXPECT_TRUE(hp.printer.jobs()[0].finished);
  EXPECT_FALSE(hp.printer.jobs()[1].finished);
  EXPECT_EQ(hp.printer.all_bytes(), "page\r\n\fmore\r");
}

TEST(HeadlessResources, FromTheMapThenFromDirectories) {
  const std::filesystem::path dir =
      std::filesystem::path(KITHLY_BINARY_DIR) / "headless_resources_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "SUB.HLP");
  std::ofstream(dir / "KITHLY.HLP") << "from the directory";
  HeadlessPlatform hp;
  EXPECT_EQ(hp.resources.read_resource("KITHLY.HLP"), std::nullopt);
  hp.resources.add_directory(dir);
  EXPECT_EQ(hp.resources.read_resource("KITHLY.HLP"), "from the directory");
  EXPECT_EQ(hp.resources.read_resource("SUB.HLP"), std::nullopt) << "a directory is no file";
  EXPECT_EQ(hp.resources.read_resource("../headless_resources_test/KITHLY.HLP"), std::nullopt);
  hp.resources.add("KITHLY.HLP", "given");
  EXPECT_EQ(hp.resources.read_resource("KITHLY.HLP"), "given");
  std::filesystem::remove_all(dir);
}

TEST(HeadlessPlatform, HandsOutItsPartsAndTheTestsFiles) {
  MemoryFileSystem files;
  HeadlessPlatform hp(files);
  Platform p = hp.platform();
  EXPECT_EQ(&p.files, &files);
  EXPECT_EQ(&p.display, &hp.screen);
  EXPECT_EQ(&p.keyboard, &hp.keys);
  EXPECT_EQ(&p.clock, &hp.clock);
  EXPECT_EQ(&p.speaker, &hp.speaker);
  EXPECT_EQ(&p.printer, &hp.printer);
  EXPECT_EQ(&p.resources, &hp.resources);
}

}  // namespace
}  // namespace kithly::platform
