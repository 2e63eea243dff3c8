#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "print/golden_pages.h"
#include "support/person.h"
#include "support/session.h"

// Sessions of the report menus over a small address book: three people in two categories,
// two of them born in February.
namespace kithly::reports::testing {

using print::testing::lay_out;
using print::testing::Paper;

class MenuSession : public ::testing::Test {
 protected:
  MenuSession() {
    book::reset_globals();
    s.with_files([&] {
      add({.fname = "Ann", .lname = "Adams", .bday = {1960, 2, 14}, .category = "FAMILY"});
      add({.fname = "Bob", .lname = "Baker", .bday = {1971, 7, 2}, .category = "WORK"});
      add({.fname = "Cleo", .lname = "Clark", .bday = {1985, 2, 3}, .category = "FAMILY"});
      for (const char* c : {"FAMILY", "FRIENDS", "WORK"}) {
        book::CAT.CATEGORY = c;
        book::CATEGORY().add();
      }
    });
  }

  // Adds a person of Springfield.
  static void add(kithly::testing::Person p) {
    p.address = "1 Main Street";
    p.city = "Springfield";
    kithly::testing::add_person(p);
    EXPECT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_text();
  }

  // The reports printed so far, without the printer checks before them.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const platform::PrintedJob& job : s.machine.printer.jobs())
      if (job.bytes != "\r") out.push_back(job.bytes);
    return out;
  }

  // The title of a printed report: the text of its first page's first lines, without the
  // date and time stamps, blanks run together.
  static std::string title(const std::string& report) {
    Paper paper = lay_out(report);
    if (paper.pages.empty()) return {};
    std::string text;
    for (int line = 0; line < 6; ++line) text += " " + paper.pages[0][line];
    std::istringstream words(text);
    std::string out, word;
    while (words >> word) {
      if (word.find('/') != std::string::npos || word.ends_with("AM") || word.ends_with("PM"))
        continue;
      if (!out.empty()) out += ' ';
      out += word;
    }
    return out;
  }

  // Whether the screen, as it stands now, shows the text (UTF-8) at row, col.
  bool screen_shows(int row, int col, std::string_view text) const {
    int width = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return s.machine.screen.text_at(row, col, width) == text;
  }
  bool report_menu_open() const { return screen_shows(4, 36, " Reports "); }
  bool print_what_open() const { return screen_shows(8, 36, "Print What?"); }
  bool pick_list_open() const { return screen_shows(4, 32, " Pick a Category "); }
  bool month_form_open() const { return screen_shows(3, 63, " Pick a Month "); }

  kithly::testing::Session s;
};

}  // namespace kithly::reports::testing
