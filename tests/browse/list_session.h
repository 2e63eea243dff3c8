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
#include "browse/list_hooks.h"
#include "platform/headless_platform.h"
#include "platform/memory_file_system.h"
#include "screen/colour.h"
#include "screen/layer.h"

namespace kithly::browse::testing {

struct Person {
  std::string lname = "", fname = "", mname = "";
  std::string full_name = "";  // derived from the names when empty; "-" for blank
  std::string city = "", category = "", company = "", h_phone = "", w_phone = "";
  base::Date bday = {};
};

// What a form saw when a list called it.
struct FormCall {
  int action = 0;
  book::NamesRecord record;
  std::uint32_t pointer = 0;
};

// A session of a list on the headless platform, over fresh files in memory: people added
// by the test, keys typed, checks made while the list waits, fake forms plugged in.
class ListSession : public ::testing::Test {
 protected:
  ListSession() {
    screen::install(platform_);
    book::install_program_files(fs_, "data");
    book::NAMES().create();
    book::CATEGORY().create();
    book::SETUP().create();
    list_hooks() = {};
    list_hooks().names_form = [this] { run_form(names_calls, names_outcomes); };
    list_hooks().category_form = [this] { run_form(category_calls, category_outcomes); };
    book::reset_globals();
    book::NAMES().clear_blank();
    book::CATEGORY().clear_blank();
    hp_.clock.set({2024, 6, 15}, 9 * 360000);
  }
  ~ListSession() override {
    list_hooks() = program_hooks_;
    book::remove_program_files();
  }

  void today(base::Date d) { hp_.clock.set({d.year, d.month, d.day}, 9 * 360000); }

  std::uint32_t add(const Person& p) {
    using book::NAM;
    book::NAMES().clear_blank();
    NAM.LNAME = p.lname;
    NAM.FNAME = p.fname;
    NAM.MNAME = p.mname;
    book::derive_full_name(NAM);
    if (!p.full_name.empty()) NAM.FULL_NAME = p.full_name == "-" ? "" : p.full_name;
    NAM.CITY = p.city;
    NAM.CATEGORY = p.category;
    NAM.COMPANY = p.company;
    NAM.H_PHONE = p.h_phone;
    NAM.W_PHONE = p.w_phone;
    NAM.BDAY = base::to_day_number(p.bday.year, p.bday.month, p.bday.day);
    book::derive_birthday_fields(NAM);
    book::NAMES().add();
    EXPECT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_detail();
    NAM = book::NamesBuffer();
    return book::NAMES().pointer();
  }
  std::uint32_t add_category(std::string_view name) {
    book::CAT.CATEGORY = name;
    book::CATEGORY().add();
    EXPECT_EQ(book::CATEGORY().error_code(), 0);
    book::CAT = book::CategoryRecord();
    return book::CATEGORY().pointer();
  }

  void keys(std::string_view script) { ASSERT_TRUE(hp_.type(script)) << hp_.keys.script_error(); }
  // Runs `check` the next time the program waits for a key with none typed, then types
  // `script`.
  void at_wait(std::function<void()> check, std::string script = "") {
    hp_.keys.then([this, check = std::move(check), script = std::move(script)] {
      check();
      keys(script);
    });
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

  // The form outcomes, taken in turn by the fake forms; with none left the form is left
  // with F4 (ACTION unchanged).
  using Outcome = std::function<void()>;
  static Outcome saves(Person p);
  static Outcome deletes();
  static Outcome cancels() {
    return [] {};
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

  std::vector<FormCall> names_calls, category_calls;
  std::deque<Outcome> names_outcomes, category_outcomes;

  platform::MemoryFileSystem fs_;
  platform::HeadlessPlatform hp_{fs_};

 private:
  ListHooks program_hooks_ = list_hooks();
  void run_form(std::vector<FormCall>& calls, std::deque<Outcome>& outcomes) {
    calls.push_back({book::ACTION, book::NAM, book::NAMES().pointer()});
    if (outcomes.empty()) return;
    Outcome next = std::move(outcomes.front());
    outcomes.pop_front();
    next();
  }

  platform::Platform platform_ = hp_.platform();
};

// A form that stores what it was given: for an insert the person's fields over the
// buffer's (a category preset by the list stays unless the person has one).
inline ListSession::Outcome ListSession::saves(Person p) {
  return [p] {
    using book::NAM;
    if (!p.lname.empty()) NAM.LNAME = p.lname;
    if (!p.fname.empty()) NAM.FNAME = p.fname;
    NAM.MNAME = p.mname;
    book::derive_full_name(NAM);
    if (!p.category.empty()) NAM.CATEGORY = p.category;
    if (p.bday.year != 0) {
      NAM.BDAY = base::to_day_number(p.bday.year, p.bday.month, p.bday.day);
      book::derive_birthday_fields(NAM);
    }
    if (book::ACTION == 1) {
      book::NAMES().add();
    } else {
      book::NAMES().put();
    }
    book::ACTION = 0;
  };
}

inline ListSession::Outcome ListSession::deletes() {
  return [] {
    book::NAMES().remove();
    book::ACTION = 0;
  };
}

}  // namespace kithly::browse::testing
