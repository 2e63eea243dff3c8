#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "support/person.h"
#include "support/session.h"

// Sessions of the forms over files in memory, on 15 June 2024: people and categories
// stored before the run, the form run with an ACTION over a record, what was stored after.
namespace kithly::testing {

class FormSession : public ::testing::Test {
 protected:
  using End = Session::End;

  FormSession() {
    book::reset_globals();
    s.machine.clock.set({2024, 6, 15}, 9 * 360000);
  }
  ~FormSession() override { book::reset_globals(); }

  static std::int32_t today() { return base::to_day_number(2024, 6, 15); }

  // Anne B. Smith of Springfield, a friend, with her derived fields as the form left them.
  static book::NamesBuffer anne() {
    return names_record({.fname = "Anne",
                         .mname = "B",
                         .lname = "Smith",
                         .city = "Springfield",
                         .state = "IL",
                         .zip = "62701",
                         .bday = {1990, 3, 4},
                         .category = "FRIENDS"});
  }

  std::uint32_t store(const book::NamesBuffer& person) {
    std::uint32_t number = 0;
    s.with_files([&] {
      book::NAM = person;
      book::NAMES().add();
      EXPECT_EQ(book::NAMES().error_code(), 0);
      number = book::NAMES().pointer();
    });
    book::NAM = {};
    return number;
  }
  void store_categories(std::initializer_list<std::string_view> names) {
    s.with_files([&] {
      for (std::string_view name : names) {
        book::CAT.CATEGORY = name;
        book::CATEGORY().add();
      }
    });
    book::CAT = {};
  }

  // The people stored, in record-number order.
  std::vector<book::NamesBuffer> people() {
    std::vector<book::NamesBuffer> out;
    const book::NamesBuffer kept = book::NAM;
    s.with_files([&] {
      for (std::uint32_t k = 1; k <= book::NAMES().highest_record_number(); ++k) {
        book::NAMES().get(k);
        if (book::NAMES().error_code() == 0) out.push_back(book::NAM);
      }
    });
    book::NAM = kept;
    return out;
  }
  book::NamesBuffer person(std::uint32_t number) {
    book::NamesBuffer out;
    const book::NamesBuffer kept = book::NAM;
    s.with_files([&] {
      book::NAMES().get(number);
      EXPECT_EQ(book::NAMES().error_code(), 0);
      out = book::NAM;
    });
    book::NAM = kept;
    return out;
  }
  std::vector<std::string> categories() {
    std::vector<std::string> out;
    const book::CategoryRecord kept = book::CAT;
    s.with_files([&] {
      for (std::uint32_t k = 1; k <= book::CATEGORY().highest_record_number(); ++k) {
        book::CATEGORY().get(k);
        if (book::CATEGORY().error_code() == 0) out.push_back(book::CAT.CATEGORY.clip());
      }
    });
    book::CAT = kept;
    return out;
  }

  // Runs `form` as a list calls it: with `action` over stored record `number`, or over a
  // cleared buffer with no current record when `number` is 0.
  End run_form(void (*form)(), std::int16_t action, std::uint32_t number = 0) {
    book::ACTION = action;
    return s.run([form, number] {
      if (number != 0) {
        book::NAMES().get(number);
      } else {
        book::NAMES().clear_blank();
        book::NAMES().get(0);
      }
      form();
    });
  }

  Session s;
};

}  // namespace kithly::testing
