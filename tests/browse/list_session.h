#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "platform_doubles/headless_platform.h"
#include "platform_doubles/memory_file_system.h"
#include "print/report_devices.h"
#include "screen/colour.h"
#include "screen/layer.h"
#include "screen/screen.h"
#include "support/person.h"

namespace kithly::browse::testing {

using kithly::testing::Person;

// What a form saw when a list called it.
struct FormCall {
  int action = 0;
  book::NamesRecord record;
  std::uint32_t pointer = 0;
};

// What a report saw when a list called it: the record current in NAMES and the category
// chosen for printing as the report reached for the printer.
struct ReportCall {
  std::uint32_t pointer = 0;
  std::string category;
};

// A session of a list on the headless platform, over fresh files in memory: people added
// by the test, keys typed, checks made while the list waits. The list calls the program's
// own forms and reports. Each time a form waits for its first key the session notes what
// it was given and finishes it by the next outcome the test gave (with none left it is
// left with F4); each report the list prints is noted as it reaches for the printer.
class ListSession : public ::testing::Test {
 protected:
  ListSession() {
    screen::install(platform_);
    print::install_report_platform(report_platform_);
    book::install_program_files(fs_, "data");
    book::NAMES().create();
    book::CATEGORY().create();
    book::SETUP().create();
    book::reset_globals();
    book::NAMES().clear_blank();
    book::CATEGORY().clear_blank();
    hp_.clock.set({2024, 6, 15}, 9 * 360000);
    watch();
  }
  ~ListSession() override { book::remove_program_files(); }

  void today(base::Date d) { hp_.clock.set({d.year, d.month, d.day}, 9 * 360000); }

  std::uint32_t add(const Person& p) {
    std::uint32_t number = kithly::testing::add_person(p);
    EXPECT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_detail();
    book::NAM = book::NamesBuffer();
    return number;
  }
  std::uint32_t add_category(std::string_view name) {
    book::CAT.CATEGORY = name;
    book::CATEGORY().add();
    EXPECT_EQ(book::CATEGORY().error_code(), 0);
    book::CAT = book::CategoryRecord();
    return book::CATEGORY().pointer();
  }

  void keys(std::string_view script) { ASSERT_TRUE(hp_.type(script)) << hp_.keys.script_error(); }
  // Runs `check` the next time the list waits for a key with none typed, then types
  // `script`.
  void at_wait(std::function<void()> check, std::string script = "") {
    list_steps_.push_back([this, check = std::move(check), script = std::move(script)] {
      check();
      keys(script);
    });
    watch();
  }
  // Runs the list procedure to its end; a list still waiting when the script is used up
  // fails the test.
  void run(void (*list)()) {
    try {
      list();
    } catch (const platform::ScriptEnded&) {
      ADD_FAILURE() << "the list was still waiting for a key when the script ended";
    }
  }

  // The outcomes of the forms, taken in turn: each runs while its form waits for its first
  // key, and types the keys that finish the form.
  using Outcome = std::function<void()>;
  // The names form stores the person's fields over the buffer's (a category preset by the
  // list stays unless the person has one; a person without one is filed under FRIENDS).
  Outcome saves(Person p);
  // Enter at the delete stop.
  Outcome deletes() {
    return [this] { keys("Enter"); };
  }
  Outcome cancels() {
    return [this] { keys("F4"); };
  }

  std::string text(int row, int col, int width) const {
    return hp_.screen.text_at(row, col, width);
  }
  std::uint8_t attr(int row, int col) const { return hp_.screen.attr(row, col); }
  // The list rows' texts from `col`, `width` wide, without trailing blanks.
  std::vector<std::string> rows(int top, int count, int col, int width) const {
    std::vector<std::string> out;
    for (int r = top; r < top + count; ++r) {
      std::string t = text(r, col, width);
      t.erase(t.find_last_not_of(' ') + 1);
      std::size_t first = t.find_first_not_of(' ');
      out.push_back(first == std::string::npos ? "" : t.substr(first));
    }
    return out;
  }
  // The list row (from 1) the bar is on, judged by its reversed colours at `col`; 0 none.
  int bar_row(int top, int count, int col) const {
    constexpr std::uint8_t kBar =
        screen::reversed(screen::attribute(screen::kBlack, screen::kLightGrey));
    for (int k = 1; k <= count; ++k)
      if (attr(top + k - 1, col) == kBar) return k;
    return 0;
  }
  std::string printed() const { return hp_.printer.all_bytes(); }

  std::vector<FormCall> names_calls, category_calls;
  std::deque<Outcome> names_outcomes, category_outcomes;
  std::vector<ReportCall> report_calls;
  // Runs as a report reaches for the printer, before it reads the file.
  std::function<void()> while_printing;

  platform::MemoryFileSystem fs_;
  platform::HeadlessPlatform hp_{fs_};

 private:
  // A printer that notes each report before handing it to the headless printer. A report
  // first checks the printer with a job of its own, then prints: the check is the one noted.
  class WatchedPrinter : public platform::Printer {
   public:
    explicit WatchedPrinter(ListSession& session) : session_(session) {}
    std::unique_ptr<platform::PrintJob> acquire(std::string& error) override {
      if (checking_) {
        session_.report_calls.push_back(
            {book::NAMES().pointer(), std::string(book::CUR_CATEGORY.clip())});
        if (session_.while_printing) session_.while_printing();
      }
      checking_ = !checking_;
      return session_.hp_.printer.acquire(error);
    }

   private:
    ListSession& session_;
    bool checking_ = true;
  };

  bool names_form_shown() const {
    return hp_.screen.text().find("─── Last ───") != std::string::npos;
  }
  bool category_form_shown() const {
    return hp_.screen.text().find("│     Category:") != std::string::npos;
  }

  // One step at a time in the keyboard's queue: it finishes a form that waits, or runs the
  // next check of the list.
  void watch() {
    if (watching_) return;
    watching_ = true;
    hp_.keys.then([this] {
      watching_ = false;
      if (names_form_shown()) {
        form_waits(names_calls, names_outcomes);
      } else if (category_form_shown()) {
        form_waits(category_calls, category_outcomes);
      } else if (!list_steps_.empty()) {
        std::function<void()> step = std::move(list_steps_.front());
        list_steps_.pop_front();
        step();
      } else {
        return;
      }
      watch();
    });
  }
  void form_waits(std::vector<FormCall>& calls, std::deque<Outcome>& outcomes) {
    calls.push_back({book::ACTION, book::NAM, book::NAMES().pointer()});
    if (outcomes.empty()) return keys("F4");
    Outcome next = std::move(outcomes.front());
    outcomes.pop_front();
    next();
  }

  std::deque<std::function<void()>> list_steps_;
  bool watching_ = false;
  WatchedPrinter printer_{*this};
  platform::Platform platform_ = hp_.platform();
  platform::Platform report_platform_{platform_.display, platform_.keyboard, platform_.clock,
                                      platform_.speaker, printer_,           platform_.resources,
                                      platform_.files};
};

inline ListSession::Outcome ListSession::saves(Person p) {
  return [this, p] {
    using book::NAM;
    if (!p.fname.empty()) NAM.FNAME = p.fname;
    NAM.MNAME = p.mname;
    if (!p.category.empty()) NAM.CATEGORY = p.category;
    if (NAM.CATEGORY.blank()) NAM.CATEGORY = "FRIENDS";
    book::CAT.CATEGORY = NAM.CATEGORY;
    book::CATEGORY().get_by_key(book::CAT_BY_CATEGORY);
    if (book::CATEGORY().error_code() != 0) book::CATEGORY().add();
    if (p.bday.year != 0) NAM.BDAY = base::to_day_number(p.bday.year, p.bday.month, p.bday.day);
    screen::display();
    const std::string lname = p.lname.empty() ? std::string(NAM.LNAME.clip()) : p.lname;
    keys("Ctrl-Home '" + lname + "' F10");
  };
}

}  // namespace kithly::browse::testing
