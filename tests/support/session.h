#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/memory_file_system.h"
#include "platform/tool_run.h"

// Whole-program sessions for tests: the program (or one procedure) runs in-process on the
// headless platform with its data files in memory, fed by a script of keys, until the keys
// run out or the program ends. What the user saw, heard and printed is kept for the test.
//
//   Session s;
//   s.keys("Enter F10 F4");           // notation of platform/key_script.h
//   EXPECT_EQ(s.run(), Session::End::returned);
//   EXPECT_EQ(s.row(25), ...);        // the screen when the keys ran out, or at the end
//
// run() starts the program at KITHLY; run(procedure) opens the files as start-up does and
// then runs that procedure instead of the main menu. Each run closes its files at its end,
// however it ends; with_files() works on them between runs.
namespace kithly::testing {

class Session {
 public:
  enum class End {
    returned,      // the procedure returned (for KITHLY: F4 on the main menu)
    ended,         // the program was ended from within: quit screen, Esc in a stop message
    keys_ran_out,  // the program waited for a key the script does not have
  };

  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Adds keys to the script; a script that is not understood fails the test.
  void keys(std::string_view script);
  // A step run when the program waits and the keys have run out: it may look at the screen
  // (machine.screen) and type more keys. Steps run in order, within the next run: a step
  // that run never came to fails the test, since the checks it holds were never made.
  void then(std::function<void()> step);

  End run();
  End run(const std::function<void()>& procedure);
  // run() with the syncs of KITHLY_SYNC=`vdir` around it, by `tool` standing in for
  // kithly-tool; exit_code() and stop_reason() are those of the whole.
  End run_synced(platform::ToolRunner& tool, const std::string& vdir);
  int exit_code() const { return exit_code_; }
  // What the program says on standard error after a stop ended it.
  const std::string& stop_reason() const { return stop_reason_; }

  // The screen as it stood when the keys ran out, or when the run ended.
  std::string row(int r) const { return seen_.row_text(r); }
  std::string text_at(int r, int c, int width) const { return seen_.text_at(r, c, width); }
  std::uint8_t attr(int r, int c) const { return seen_.attr(r, c); }
  std::string screen() const { return seen_.text(); }

  // Each different content a row had during the runs, in order, with the attribute of its
  // first character that is not blank (of column 1 for a blank row).
  struct RowSeen {
    std::string text;
    std::uint8_t attr = 0;
  };
  const std::vector<RowSeen>& row_history(int r) const;

  const std::vector<platform::Tone>& tones() const { return machine.speaker.tones(); }
  std::string printed() const { return machine.printer.all_bytes(); }

  // The data files, by their names on disk ("NAMES.DAT").
  bool has_file(const std::string& name) const;
  void remove_file(const std::string& name);
  // Runs `work` with the program's files installed and opened (created when missing), as
  // they are during a run (the card store closed when it cannot be opened); they are closed
  // afterwards.
  void with_files(const std::function<void()>& work);

  static constexpr const char* kDirectory = "data";

  platform::MemoryFileSystem files;
  platform::HeadlessPlatform machine{files};

 private:
  class Recorder;
  End run_main(const std::function<void()>& main_procedure);

  std::unique_ptr<Recorder> recorder_;
  platform::Platform platform_;
  platform::ScreenCapture seen_;
  int exit_code_ = 0;
  std::string stop_reason_;
};

}  // namespace kithly::testing
