/*
 * Exercises the fields of a person's record that are computed from others: full name, city line,
 * birthday month, day and month name, and the pause mark. The derive functions work in place on a
 * NamesRecord and must be called again after a source field changes. disagreeing_fields finds the
 * ones that no longer match, so it reports a stale city line as well as a wrong value.
 */
#include "book/derived_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "base/dates.h"
#include "book/month_names.h"

namespace kithly::book {
namespace {

TEST(DerivedFields, FullName) {
  struct Case {
    const char *first, *middle, *last, *full;
  };
  // An empty middle name takes its period and blank with it, but an empty first name leaves its
  // blank in front. The last case is cut at 34 characters.
  const Case cases[] = {
      {"Anne", "B", "Smith", "Anne B. Smith"},
      {"Anne", "", "Smith", "Anne Smith"},
      {"", "", "Smith", " Smith"},
      {"Alexandria", "Q", "Vanderbilt-Montgomery", "Alexandria Q. Vanderbilt-Montgomer"},
  };
  for (const Case& c : cases) {
    NamesRecord person;
    person.FNAME = c.first;
    person.MNAME = c.middle;
    person.LNAME = c.last;
    derive_full_name(person);
    EXPECT_EQ(person.FULL_NAME.clip(), c.full);
  }
}

TEST(DerivedFields, CityStateZip) {
  NamesRecord person;
  person.CITY = "Springfield";
  person.STATE = "IL";
  person.ZIP = "62701";
  derive_csz(person);
  EXPECT_EQ(person.CSZ.view(), "Springfield IL 62701" + std::string(15, ' '));
  EXPECT_EQ(person.CSZ.clip(), "Springfield IL 62701");

  person.CITY = "";
  person.STATE = "";
  derive_csz(person);
  // Empty parts do not let the ZIP slide to the front of the line.
  EXPECT_EQ(person.CSZ.view().substr(0, 4), "    ");
}

TEST(DerivedFields, BirthdayMonthAndDay) {
  NamesRecord person;
  person.BDAY = base::to_day_number(2024, 2, 29);
  derive_birthday_fields(person);
  EXPECT_EQ(person.MONTH, 2);
  EXPECT_EQ(person.DAY, 29);
  EXPECT_EQ(person.MO_NAME.clip(), "February");

  person.BDAY = base::to_day_number(1900, 9, 3);
  derive_birthday_fields(person);
  EXPECT_EQ(person.MO_NAME.view(), "September");

  person.BDAY = 0;
  derive_birthday_fields(person);
  EXPECT_EQ(person.MONTH, 0);
  EXPECT_EQ(person.DAY, 0);
  EXPECT_EQ(person.MO_NAME.clip(), "0");
}

TEST(DerivedFields, LastNameResetsMonthAndCategorySetsPause) {
  NamesRecord person;
  person.BDAY = base::to_day_number(1970, 5, 1);
  derive_birthday_fields(person);
  // Resetting clears the month and its name but keeps the day. The name goes blank here, unlike
  // the "0" that a missing birthday gives.
  reset_birthday_month(person);
  EXPECT_EQ(person.MONTH, 0);
  EXPECT_EQ(person.DAY, 1);
  EXPECT_TRUE(person.MO_NAME.blank());

  mark_category_accepted(person);
  EXPECT_EQ(person.PAUSE, "1");
}

TEST(MonthNames, NamesAndZero) {
  EXPECT_EQ(month_name(1), "January");
  EXPECT_EQ(month_name(12), "December");
  EXPECT_EQ(month_name(0), "0");
  EXPECT_EQ(month_name(13), "0");
  EXPECT_EQ(month_name(-32767), "0");
}

TEST(DerivedFields, DisagreeingFieldsAreNamedWithTheirSources) {
  NamesRecord person;
  person.FNAME = "Anne";
  person.LNAME = "Smith";
  person.BDAY = base::to_day_number(1970, 7, 4);
  person.CATEGORY = "FRIENDS";
  derive_all_fields(person);
  EXPECT_TRUE(disagreeing_fields(person).empty());
  EXPECT_EQ(person.PAUSE, "1");

  // 7 is still the right month for 4 July, so MONTH is not among the names below. The others come
  // out in the record's field order, not in the order changed here.
  person.MONTH = 7;
  person.DAY = 40;
  person.MO_NAME = "Smarch";
  person.CITY = "Springfield";  // the city line not completed again
  std::vector<std::string_view> named;
  for (const DerivedField& field : disagreeing_fields(person)) named.push_back(field.name);
  EXPECT_EQ(named, (std::vector<std::string_view>{"CSZ", "MO_NAME", "DAY"}));

  NamesRecord nobody;
  derive_all_fields(nobody);
  EXPECT_TRUE(nobody.PAUSE.blank());  // no category was accepted
  EXPECT_EQ(nobody.MO_NAME.clip(), "0");
}

}  // namespace
}  // namespace kithly::book
