#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/book_sync.h"
#include "platform/file_system.h"
#include "platform/tool_run.h"
#include "support/session.h"

// KITHLY_SYNC: kithly-tool sync runs before the program opens its files and again after it
// has closed them. A sync that fails at start is told in a stop message that the start goes
// on from; one that fails at the end goes to standard error, and the exit code is 1.
namespace kithly::testing {
namespace {

using End = Session::End;

constexpr const char* kVdir = "/home/me/contacts";

platform::ToolRun exited(int code, std::string errors = {}) {
  return {.failure = {}, .exit_code = code, .errors = std::move(errors)};
}

platform::ToolRun not_run(std::string failure) {
  return {.failure = std::move(failure), .exit_code = -1, .errors = {}};
}

// Stands in for kithly-tool: answers each run as the test says (a run past the answers
// works) and notes what the program had done by then.
class ToolDouble : public platform::ToolRunner {
 public:
  struct Call {
    std::vector<std::string> arguments;
    bool names_closed = false;  // nothing holds NAMES.DAT open
    int screens_shown = 0;
  };

  explicit ToolDouble(Session& s) : s_(s) {}
  void answer(platform::ToolRun run) { answers_.push_back(std::move(run)); }

  platform::ToolRun run(const std::vector<std::string>& arguments) override {
    calls.push_back({arguments, names_closed(), s_.machine.screen.shows()});
    if (answers_.empty()) return exited(0);
    platform::ToolRun answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  // The program's lock on an open file keeps every other lock off it.
  bool names_closed() {
    std::unique_ptr<platform::File> names;
    return s_.files.open("data/NAMES.DAT", platform::OpenMode::read_write, names) ==
               platform::FileStatus::ok &&
           names->lock(platform::LockKind::exclusive) == platform::FileStatus::ok;
  }

  std::vector<Call> calls;

 private:
  Session& s_;
  std::deque<platform::ToolRun> answers_;
};

bool on_screen(const Session& s, const std::string& text) {
  return s.machine.screen.text().find(text) != std::string::npos;
}

bool ever_shown(const Session& s, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    for (const Session::RowSeen& seen : s.row_history(row))
      if (seen.text.find(text) != std::string::npos) return true;
  return false;
}

// The first start through to the main menu and F4, with the files already made.
void start_to_f4(Session& s) {
  s.with_files([] {});
  s.keys("Enter F10");
  s.then([&s] {
    EXPECT_TRUE(on_screen(s, "Main Menu")) << s.machine.screen.text();
    s.keys("F4");
  });
}

TEST(Sync, RunsBeforeTheFirstScreenAndAgainAfterTheFilesAreClosed) {
  Session s;
  ToolDouble tool(s);
  start_to_f4(s);
  EXPECT_EQ(s.run_synced(tool, kVdir), End::returned);
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_EQ(s.stop_reason(), "");
  ASSERT_EQ(tool.calls.size(), 2u);
  for (const ToolDouble::Call& call : tool.calls) {
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"sync", "-d", "data", kVdir}));
    EXPECT_TRUE(call.names_closed);
  }
  EXPECT_EQ(tool.calls[0].screens_shown, 0);
  EXPECT_GT(tool.calls[1].screens_shown, 0);
  EXPECT_FALSE(ever_shown(s, "Sync"));
}

// A folder named like an option reaches the tool as the same folder, never as an option.
TEST(Sync, AFolderNamedLikeAnOptionIsPassedAsAPath) {
  Session s;
  ToolDouble tool(s);
  const struct {
    std::string folder;
    std::string argument;
  } cases[] = {{"contacts", "contacts"}, {"--force", "./--force"}, {"-d", "./-d"}};
  for (const auto& c : cases) EXPECT_EQ(app::sync_book({tool, "-data", c.folder}), "");
  ASSERT_EQ(tool.calls.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(tool.calls[i].arguments,
              (std::vector<std::string>{"sync", "-d", "./-data", cases[i].argument}));
}

TEST(Sync, AFailureAtStartIsToldInAStopMessageAndTheStartGoesOn) {
  const struct {
    platform::ToolRun run;
    std::string shown;
  } cases[] = {
      {exited(2, "kithly-tool: sync: KITHLY has the folder open\n"),
       "'Sync failed: sync: KITHLY has the folder open'"},
      {exited(1, "kithly-tool: a.vcf cannot be read\nkithly-tool: 1 left alone\n"),
       "'Sync failed: 1 left alone'"},
      {exited(1), "'Sync failed: kithly-tool sync ended with exit code 1'"},
      {not_run("cannot run /usr/bin/kithly-tool: No such file or directory"),
       "'Sync failed: cannot run /usr/bin/kithly-tool: No such file or directory'"},
      // What the terminal would obey shows as '?'; what code page 437 lacks too.
      {exited(1, "kithly-tool: Zoë\x1b[2J \xe7\x8e\x8b\xc2\x9b\xff\r\n"),
       "'Sync failed: Zoë?[2J ???"
       "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Session s;
    ToolDouble tool(s);
    tool.answer(c.run);
    s.with_files([] {});
    bool stop_shown = false;
    s.then([&] {
      stop_shown =
          on_screen(s, c.shown) && on_screen(s, "Press Esc to quit program, Enter to continue");
      EXPECT_EQ(tool.calls.size(), 1u);
      EXPECT_TRUE(tool.names_closed()) << "the files were opened before the stop message";
      // The start goes on: the files open, the date and the settings are asked, the main
      // menu comes.
      s.keys("Enter Enter F10");
    });
    s.then([&] {
      EXPECT_TRUE(on_screen(s, "Main Menu")) << s.machine.screen.text();
      s.keys("F4");
    });
    EXPECT_EQ(s.run_synced(tool, kVdir), End::returned);
    EXPECT_TRUE(stop_shown) << s.screen();
    EXPECT_TRUE(ever_shown(s, "OPENING FILE: NAMES.DAT"));
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(tool.calls.size(), 2u);
  }
}

// Esc ends the program as in any stop message; the folder is synced at the end all the same.
TEST(Sync, EscInTheStartsStopMessageEndsTheProgramWithTheLine) {
  Session s;
  ToolDouble tool(s);
  tool.answer(exited(2, "kithly-tool: cannot write Zoë.vcf\n"));
  s.keys("Esc");
  EXPECT_EQ(s.run_synced(tool, kVdir), End::ended);
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_EQ(s.stop_reason(), "Sync failed: cannot write Zoë.vcf");
  EXPECT_FALSE(ever_shown(s, "OPENING FILE"));
  EXPECT_EQ(tool.calls.size(), 2u);
}

TEST(Sync, AFailureAtTheEndGoesToStandardErrorWithExitCode1) {
  Session s;
  ToolDouble tool(s);
  tool.answer(exited(0));
  tool.answer(exited(2, "kithly-tool: cannot write a.vcf: No space left\n"));
  start_to_f4(s);
  EXPECT_EQ(s.run_synced(tool, kVdir), End::returned);
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_EQ(s.stop_reason(), "Sync failed: cannot write a.vcf: No space left");
  // The screen has gone by then: nothing more is shown.
  EXPECT_FALSE(ever_shown(s, "Sync"));
}

}  // namespace
}  // namespace kithly::testing
