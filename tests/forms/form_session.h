#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "data/buffers.h"
#include "data/dates.h"
#include "data/derived_fields.h"
#include "data/program_files.h"
#include "support/session.h"

// Sessions of the forms over files in memory, on 15 June 2024: people and categories
// stored before the run, the form run with an ACTION over a record, what was stored after.
namespace kithly::testing {

class FormSession : public ::testing::Test {
 protected:
  using End = Session::End;

  FormSession() {
    app::ACTION = 0;
    app::FORM_MESSAGE = "";
    data::NAM = {};
    data::CAT = {};
    data::SET = {};
    s.machine.clock.set({2024, 6, 15}, 9 * 360000);
  }
  ~FormSession() override {
    data::NAM = {};
    data::CAT = {};
    data::SET = {};
  }

  static std::int32_t today() { return data::to_day_number(2024, 6, 15); }

  // Anne B. Smith of Springfield, a friend, with her derived fields as the form left them.
  static data::NamesBuffer anne() {
    data::NamesBuffer p;
    p.LNAME = "Smith";
    p.FNAME = "Anne";
    p.MNAME = "B";
    p.CITY = "Springfield";
    p.STATE = "IL";
    p.ZIP = "62701";
    p.BDAY = data::to_day_number(1990, 3, 4);
    p.CATEGORY = "FRIENDS";
    data::derive_full_name(p);
    data::derive_csz(p);
    data::derive_birthday_fields(p);
    return p;
  }

  std::uint32_t store(const data::NamesBuffer& person) {
    std::uint32_t number = 0;
    s.with_files([&] {
      data::NAM = person;
      data::NAMES().add();
      EXPECT_EQ(data::NAMES().error_code(), 0);
      number = data::NAMES().pointer();
    });
    data::NAM = {};
    return number;
  }
  void store_categories(std::initializer_list<std::string_view> names) {
    s.with_files([&] {
      for (std::string_view name : names) {
        data::CAT.CATEGORY = name;
        data::CATEGORY().add();
      }
    });
    data::CAT = {};
  }

  // The people stored, in record-number order.
  std::vector<data::NamesBuffer> people() {
    std::vector<data::NamesBuffer> out;
    const data::NamesBuffer kept = data::NAM;
    s.with_files([&] {
      for (std::uint32_t k = 1; k <= data::NAMES().highest_record_number(); ++k) {
        data::NAMES().get(k);
        if (data::NAMES().error_code() == 0) out.push_back(data::NAM);
      }
    });
    data::NAM = kept;
    return out;
  }
  data::NamesBuffer person(std::uint32_t number) {
    data::NamesBuffer out;
    const data::NamesBuffer kept = data::NAM;
    s.with_files([&] {
      data::NAMES().get(number);
      EXPECT_EQ(data::NAMES().error_code(), 0);
      out = data::NAM;
    });
    data::NAM = kept;
    return out;
  }
  std::vector<std::string> categories() {
    std::vector<std::string> out;
    const data::CategoryRecord kept = data::CAT;
    s.with_files([&] {
      for (std::uint32_t k = 1; k <= data::CATEGORY().highest_record_number(); ++k) {
        data::CATEGORY().get(k);
        if (data::CATEGORY().error_code() == 0) out.push_back(data::CAT.CATEGORY.clip());
      }
    });
    data::CAT = kept;
    return out;
  }

  // Runs `form` as a list calls it: with `action` over stored record `number`, or over a
  // cleared buffer with no current record when `number` is 0.
  End run_form(void (*form)(), std::int16_t action, std::uint32_t number = 0) {
    app::ACTION = action;
    return s.run([form, number] {
      if (number != 0) {
        data::NAMES().get(number);
      } else {
        data::NAMES().clear_blank();
        data::NAMES().get(0);
      }
      form();
    });
  }

  Session s;
};

}  // namespace kithly::testing
