#include "forms/form_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "platform_doubles/memory_file_system.h"
#include "screen/screen.h"
#include "support/session.h"

// The form loop on a small form over CATEGORY: the message line, F4 and Esc, the F10
// advance, the delete stop and failed writes.
namespace kithly::testing {
namespace {

using book::ACTION;
using End = Session::End;

class FormEngine : public ::testing::Test {
 protected:
  void SetUp() override { book::reset_globals(); }

  // Message line, entry stop, the category, save stop, delete stop.
  forms::Form form() {
    using namespace screen;  // NOLINT
    return {
        .screen = window(7, 37, Position{5, 20}, attribute(kWhite, kCyan), "CATEGORY",
                         {
                             display(1, 4, Picture::text(30), book::FORM_MESSAGE),
                             stop(1, 34),
                             entry(4, 17, Picture::text(15), book::CAT.CATEGORY, {.upper = true}),
                             stop(4, 32),
                             pause(4, 32, ""),
                         }),
        .file = book::CATEGORY,
        .file_name = "CATEGORY",
        .fields = {{2, [this] { ++category_completed; }}},
    };
  }

  End run_form(std::int16_t action) {
    ACTION = action;
    return s.run([this] { forms::run_form(form()); });
  }

  void add_category(const std::string& name) {
    s.with_files([&] {
      book::CAT.CATEGORY = name;
      book::CATEGORY().add();
    });
  }

  std::uint32_t categories() {
    std::uint32_t n = 0;
    s.with_files([&] { n = book::CATEGORY().record_count(); });
    return n;
  }

  Session s;
  int category_completed = 0;
};

TEST_F(FormEngine, AddsWithTheMessageLineCentredBeforeTheFirstField) {
  book::FORM_MESSAGE = "old message";
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text_at(5, 23, 30), "     Record will be Added     ");
    s.keys("'friends' Enter");
  });
  EXPECT_EQ(run_form(book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(category_completed, 1);
  EXPECT_EQ(categories(), 1u);
  EXPECT_EQ(book::CAT.CATEGORY.clip(), "FRIENDS");
}

TEST_F(FormEngine, F4AndEscLeaveWithoutWritingAndKeepTheAction) {
  struct Case {
    const char* keys;
    std::int16_t action;
  };
  // Esc first restores a changed field, then moves back to the entry stop, which leaves.
  for (Case c : {Case{"'work' F4", book::kAdd}, Case{"'work' Esc Esc", book::kAdd},
                 Case{"'work' F4", book::kChange}}) {
    SCOPED_TRACE(c.keys);
    s.keys(c.keys);
    EXPECT_EQ(run_form(c.action), End::returned);
    EXPECT_EQ(ACTION, c.action);
    EXPECT_EQ(category_completed, 0);
  }
  EXPECT_EQ(categories(), 0u);
}

TEST_F(FormEngine, F10CompletesTheRemainingFieldsAndSaves) {
  s.keys("'family' F10");
  EXPECT_EQ(run_form(book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(category_completed, 1);
  EXPECT_EQ(categories(), 1u);
}

TEST_F(FormEngine, TheDeleteStopDeletesOnlyOnEnter) {
  add_category("OLD");
  auto delete_with = [&](const char* keys) {
    s.keys(keys);
    ACTION = book::kDelete;
    return s.run([this] {
      book::CATEGORY().get(1);
      forms::run_form(form());
    });
  };
  s.machine.speaker.clear();
  s.then([&] {
    EXPECT_EQ(s.machine.screen.text_at(5, 23, 30), "     Press Enter to Delete    ");
    s.keys("'x' Esc");  // another key beeps; Esc leaves without deleting
  });
  EXPECT_EQ(delete_with(""), End::returned);
  EXPECT_EQ(s.tones().size(), 1u);
  EXPECT_EQ(ACTION, book::kDelete);
  EXPECT_EQ(categories(), 1u);
  EXPECT_EQ(category_completed, 0);  // the data fields are skipped

  EXPECT_EQ(delete_with("F4"), End::returned);
  EXPECT_EQ(ACTION, book::kDelete);
  EXPECT_EQ(categories(), 1u);

  EXPECT_EQ(delete_with("Enter"), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), 0u);

  add_category("OLD");
  EXPECT_EQ(delete_with("F10"), End::returned);  // F10 confirms as Enter does
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), 0u);
}

// The message line and computed fields are refreshed before each field is entered, but not
// while F10 advances forward through the remaining fields.
TEST_F(FormEngine, TheRefreshStepIsSkippedWhileF10AdvancesForward) {
  base::Text<10> note;
  std::vector<int> refreshed_after;
  forms::Form f = form();
  auto& elements = f.screen.elements;
  elements.insert(elements.begin() + 3, screen::entry(5, 17, screen::Picture::text(10), note, {}));
  f.refresh = [&] {
    refreshed_after.push_back(screen::field_number());
    forms::show_fields();
  };
  s.keys("'home' Enter 'x' F10");
  ACTION = book::kAdd;
  EXPECT_EQ(s.run([&] { forms::run_form(f); }), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), 1u);
  EXPECT_EQ(refreshed_after, (std::vector<int>{0, 1, 2, 3}));
}

// A write that fails shows "Error: ", the error text and what was done, cut to 32
// characters, in the stop message; Enter there returns with ACTION 0, nothing stored.
TEST_F(FormEngine, AFailedWriteIsReportedInAStopMessageCutTo32Characters) {
  s.with_files([] {});
  s.keys("'x' Enter");
  s.then([&] {
    EXPECT_NE(s.machine.screen.text().find("'Error: DISK FULL Adding to CATEG'"), std::string::npos)
        << s.machine.screen.text();
    s.keys("Enter");
  });
  ACTION = book::kAdd;
  End end = s.run([this] {
    s.files.inject(1, platform::MemoryFileSystem::Fault::no_space);
    forms::run_form(form());
  });
  EXPECT_EQ(end, End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), 0u);
  EXPECT_EQ(forms::write_error_text("CREATES DUPLI", book::kAdd, "NAMES"),
            "Error: CREATES DUPLI Adding to N");
}

// The save stop goes by the write's error code: 40 keeps the form open with the error on
// the message line, 93 tells that the change is saved, any other code is a failed write.
TEST_F(FormEngine, TheSaveStopGoesByTheWritesErrorCode) {
  struct Outcome {
    int code;
    const char* stop_text;  // "" when the form stays open
    std::int16_t action_after;
  };
  const Outcome outcomes[] = {
      {store::error::kDuplicateKey, "", book::kAdd},
      {store::error::kSavedForNextStart, "'Saved: applied at the next start'", book::kDone},
      {store::error::kIoError, "'Error: I/O ERROR Adding to CATEG'", book::kDone},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.code);
    book::reset_globals();
    Session s;
    s.with_files([] {});
    s.keys("'x' Enter");
    s.then([&] {
      if (*o.stop_text == '\0') {
        EXPECT_EQ(s.machine.screen.text_at(5, 23, 30), "     CREATES DUPLICATE KEY    ");
        s.keys("F4");
      } else {
        EXPECT_NE(s.machine.screen.text().find(o.stop_text), std::string::npos)
            << s.machine.screen.text();
        s.keys("Enter");
      }
    });
    forms::Form f = form();
    f.write = [&](store::KeyedFile&) { return o.code; };
    ACTION = book::kAdd;
    EXPECT_EQ(s.run([&] { forms::run_form(f); }), End::returned);
    EXPECT_EQ(ACTION, o.action_after);
  }
}

}  // namespace
}  // namespace kithly::testing
