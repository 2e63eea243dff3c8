#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "platform_doubles/headless_platform.h"
#include "platform_doubles/memory_file_system.h"
#include "print/golden_pages.h"
#include "print/report_devices.h"
#include "support/person.h"

// A NAMES file in memory, the headless platform installed for the reports, and the
// printed pages of the report that ran last.
namespace kithly::reports::testing {

using kithly::testing::Person;
using print::testing::lay_out;
using print::testing::Page;
using print::testing::Paper;
using print::testing::show;

inline int at_time(int hour, int minute) {
  return (hour * 60 + minute) * 6000;
}

// The last names of numbered people: Person01, Person02, ...
inline std::string numbered(int i) {
  return std::string("Person") + (i < 10 ? "0" : "") + std::to_string(i);
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    print::install_report_platform(platform_);
    print::set_device_error_handler(nullptr);
    book::install_program_files(files_, "data");
    book::NAMES().create();
    ASSERT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_text();
    headless_.clock.set({1990, 1, 5}, at_time(9, 5));
    book::reset_globals();
  }
  void TearDown() override { book::remove_program_files(); }

  // Adds a person as the names form would store them; returns the record number.
  std::uint32_t add(const Person& p) {
    std::uint32_t number = kithly::testing::add_person(p);
    EXPECT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_text();
    return number;
  }

  // People named Person01, Person02, ... in last-name order.
  void add_numbered(int count, Person base = {}) {
    for (int i = 1; i <= count; ++i) {
      base.fname = "Ann";
      base.lname = numbered(i);
      add(base);
    }
  }

  // The pages of the report that ran last: its printer check came just before it, as a
  // job of its own.
  std::vector<std::vector<std::string>> printed_pages() {
    const auto& jobs = headless_.printer.jobs();
    EXPECT_GE(jobs.size(), 2u);
    if (jobs.size() < 2) return {};
    const platform::PrintedJob& check = jobs[jobs.size() - 2];
    const platform::PrintedJob& report = jobs.back();
    EXPECT_EQ(check.bytes, "\r");
    EXPECT_TRUE(check.finished && report.finished);
    Paper paper = lay_out(report.bytes);
    for (const std::string& fault : paper.faults) ADD_FAILURE() << fault;
    return paper.pages;
  }

  // Runs the next reports with this clock or keyboard in place of the headless one.
  void use_clock(platform::Clock& clock) {
    use(clock, custom_ ? custom_->keyboard : headless_.keys);
  }
  void use_keyboard(platform::Keyboard& keyboard) {
    use(custom_ ? custom_->clock : headless_.clock, keyboard);
  }

  platform::MemoryFileSystem files_;
  platform::HeadlessPlatform headless_{files_};
  platform::Platform platform_ = headless_.platform();

 private:
  void use(platform::Clock& clock, platform::Keyboard& keyboard) {
    custom_.emplace(platform::Platform{headless_.screen, keyboard, clock, headless_.speaker,
                                       headless_.printer, headless_.resources, files_});
    print::install_report_platform(*custom_);
  }
  std::optional<platform::Platform> custom_;
};

// Expects `pages` to be exactly `expected`, page by page.
inline void expect_pages(const std::vector<std::vector<std::string>>& pages,
                         const std::vector<Page>& expected) {
  ASSERT_EQ(pages.size(), expected.size());
  for (std::size_t i = 0; i < pages.size(); ++i)
    EXPECT_EQ(show(pages[i]), show(expected[i].lines())) << "page " << i + 1;
}

}  // namespace kithly::reports::testing
