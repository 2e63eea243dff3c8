#include "support/session.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/book_sync.h"
#include "app/run_program.h"
#include "book/program_files.h"
#include "screen/screen.h"

namespace kithly::testing {

// Shows on the headless screen and keeps the history of each row.
class Session::Recorder : public platform::Display {
 public:
  explicit Recorder(platform::ScreenCapture& screen) : screen_(screen) {}

  void show(const platform::CellGrid& cells, const platform::Cursor& cursor) override {
    screen_.show(cells, cursor);
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      std::string text = screen_.row_text(r);
      std::vector<RowSeen>& seen = rows_[static_cast<std::size_t>(r - 1)];
      // Only the text is compared, so a change of attribute alone adds no entry.
      if (!seen.empty() && seen.back().text == text) continue;
      // The search stops at the last column at the latest; a blank there means the whole row is
      // blank, and column 1 is used.
      int col = 1;
      while (col < platform::kScreenCols && screen_.cell(r, col).ch == ' ') ++col;
      if (screen_.cell(r, col).ch == ' ') col = 1;
      seen.push_back({std::move(text), screen_.attr(r, col)});
    }
  }

  const std::vector<RowSeen>& row(int r) const { return rows_[static_cast<std::size_t>(r - 1)]; }

 private:
  platform::ScreenCapture& screen_;
  std::array<std::vector<RowSeen>, platform::kScreenRows> rows_;
};

Session::Session()
    : recorder_(std::make_unique<Recorder>(machine.screen)),
      platform_{*recorder_,      machine.keys,      machine.clock, machine.speaker,
                machine.printer, machine.resources, files} {
  machine.resources.add_directory(KITHLY_SOURCE_DIR "/help");
}

// Defined here because unique_ptr needs the complete Recorder to delete it.
Session::~Session() = default;

void Session::keys(std::string_view script) {
  EXPECT_TRUE(machine.keys.type(script)) << machine.keys.script_error();
}

void Session::then(std::function<void()> step) {
  machine.keys.then(std::move(step));
}

Session::End Session::run() {
  return run_main([] { app::KITHLY(); });
}

Session::End Session::run(const std::function<void()>& procedure) {
  return run_main([&procedure] {
    screen::help_file("KITHLY.HLP");
    app::G_OPENFILES();
    procedure();
  });
}

Session::End Session::run_synced(platform::ToolRunner& tool, const std::string& vdir) {
  End end = End::keys_ran_out;
  const app::ProgramEnd whole =
      app::run_synced({tool, kDirectory, vdir}, [&](const std::string& sync_failure) {
        end = run_main([&sync_failure] { app::KITHLY(sync_failure); });
        return app::ProgramEnd{exit_code_, stop_reason_};
      });
  exit_code_ = whole.exit_code;
  stop_reason_ = whole.reason;
  return end;
}

Session::End Session::run_main(const std::function<void()>& main_procedure) {
  // Looks at the screen when the keys run out, after every step of the test has run.
  const std::size_t steps = machine.keys.steps_left();
  bool ran_out = false;
  machine.keys.then([this, &ran_out] {
    seen_ = machine.screen;
    ran_out = true;
  });
  bool returned = false;
  const std::function<void()> main_to_its_end = [&] {
    main_procedure();
    returned = true;
  };
  End end = End::keys_ran_out;
  try {
    const app::ProgramEnd program_end = app::run_program(platform_, kDirectory, main_to_its_end);
    exit_code_ = program_end.exit_code;
    stop_reason_ = program_end.reason;
    end = returned ? End::returned : End::ended;
  } catch (const platform::ScriptEnded&) {
    end = End::keys_ran_out;
  }
  if (!ran_out) {
    seen_ = machine.screen;
    const std::size_t never_ran = machine.keys.steps_left() - 1;
    EXPECT_EQ(never_ran, 0u)
        << never_ran << " of the run's " << steps
        << " steps never ran: the run ended before the program waited for them";
  }
  machine.keys.drop_steps();
  return end;
}

const std::vector<Session::RowSeen>& Session::row_history(int r) const {
  return recorder_->row(r);
}

bool Session::has_file(const std::string& name) const {
  return files.contents(platform::join_path(kDirectory, name)).has_value();
}

void Session::remove_file(const std::string& name) {
  files.remove(platform::join_path(kDirectory, name));
}

void Session::with_files(const std::function<void()>& work) {
  book::install_program_files(files, kDirectory);
  for (store::KeyedFile* file : {&book::NAMES(), &book::CATEGORY(), &book::SETUP()}) {
    file->open();
    if (file->error_code() == store::error::kFileNotFound) file->create();
    if (file->error_code() == store::error::kRebuildKeys) file->rebuild_keys();
    ASSERT_EQ(file->error_code(), 0) << file->name() << ": " << file->error_text();
  }
  // As the program does, a card store that cannot be opened is gone without.
  if (book::open_or_create(book::CARDS()) != 0) book::CARDS().close();
  work();
  book::remove_program_files();
}

}  // namespace kithly::testing
