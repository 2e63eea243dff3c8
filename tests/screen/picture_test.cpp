/*
 * Checks how a Picture turns a variable's value into the fixed-width text of a field, and how it
 * reads typed text back. Var gives the picture access to the caller's variable: format takes the
 * value from it and read writes the result into it. Reading also takes the current year, which
 * settles the century of a two-digit year. Each test stands alone, with no screen or clock.
 */
#include "screen/picture.h"

#include <gtest/gtest.h>

#include "base/dates.h"

namespace kithly::screen {
namespace {

// Fixed rather than taken from a clock, so that the centuries expected below hold whenever the
// tests run.
constexpr int kThisYear = 2026;

TEST(Picture, DateShowsMonthWithLeadingBlankAndTwoDigitDayAndYear) {
  std::int32_t day = base::to_day_number(1993, 7, 4);
  EXPECT_EQ(Picture::date().format(Var(day)), " 7/04/93");
  EXPECT_EQ(Picture::date_blank_zero().format(Var(day)), " 7/04/93");
  day = base::to_day_number(2005, 12, 25);
  EXPECT_EQ(Picture::date().format(Var(day)), "12/25/05");
  // Day 0 stands for no date: date_blank_zero shows it as eight blanks, date as zeros with the
  // slashes.
  day = 0;
  EXPECT_EQ(Picture::date_blank_zero().format(Var(day)), "        ");
  EXPECT_EQ(Picture::date().format(Var(day)), " 0/00/00");
}

TEST(Picture, DateReadsTheTypedForms) {
  struct Case {
    const char* typed;
    base::Date date;  // {0,0,0}: reads as 0
  };
  // With slashes, month and day may have one digit; without them the digits go by place, 070493
  // being 07, 04 and 93. The year may have two digits or four.
  const Case cases[] = {
      {" 7/04/93", {1993, 7, 4}},   {"7/4/93  ", {1993, 7, 4}}, {"07/04/93", {1993, 7, 4}},
      {"070493  ", {1993, 7, 4}},   {"07041993", {1993, 7, 4}}, {"7/4/1993", {1993, 7, 4}},
      {"12/31/36", {2036, 12, 31}}, {" 1/01/37", {1937, 1, 1}}, {" 5/06/00", {1900, 5, 6}},
      {" 2/29/00", {0, 0, 0}},  // 1900 had no 29 February
      {" 2/29/24", {2024, 2, 29}},  {"13/01/93", {0, 0, 0}},    {" 4/31/93", {0, 0, 0}},
      {"        ", {0, 0, 0}},      {"7/4     ", {0, 0, 0}},    {"7x4x93  ", {0, 0, 0}},
      {" 0/00/00", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // No case expects -1, so a read that left the variable untouched would fail even where the
    // answer is 0.
    std::int32_t day = -1;
    Picture::date().read(c.typed, Var(day), kThisYear);
    EXPECT_EQ(day, base::to_day_number(c.date.year, c.date.month, c.date.day));
  }
}

// A date that does not exist is unreadable, so that a field can refuse it; blanks are no
// date, and every other picture takes whatever was typed.
TEST(Picture, OnlyADateThatExistsOrNoDateIsReadable) {
  for (const char* typed : {" 7/04/93", "        ", " 0/00/00", "  /  /  "})
    EXPECT_TRUE(Picture::date_blank_zero().readable(typed, kThisYear)) << typed;
  for (const char* typed : {"02/30/25", "13/45/26", "7/4     ", "7x4x93  ", "ab      "})
    EXPECT_FALSE(Picture::date_blank_zero().readable(typed, kThisYear)) << typed;
  EXPECT_FALSE(Picture::date().readable("02/30/25", kThisYear));
  EXPECT_TRUE(Picture::text(8).readable("02/30/25", kThisYear));
  EXPECT_TRUE(Picture::number(2).readable("xx", kThisYear));
}

TEST(Picture, TwoDigitYearIsNoMoreThanTenYearsAhead) {
  // Year 0 stands outside the ten-year rule: 2000 would be within it, yet the result is 1900.
  EXPECT_EQ(full_year(0, 2026), 1900);
  EXPECT_EQ(full_year(1, 2026), 2001);
  EXPECT_EQ(full_year(26, 2026), 2026);
  // The limit for 2026 is 2036, so 36 still falls in the 2000s and 37 goes back to 1937. For 1995
  // the limit is 2005, which parts 5 from 6 in the same way.
  EXPECT_EQ(full_year(36, 2026), 2036);
  EXPECT_EQ(full_year(37, 2026), 1937);
  EXPECT_EQ(full_year(99, 2026), 1999);
  EXPECT_EQ(full_year(99, 2095), 2099);
  EXPECT_EQ(full_year(5, 1995), 2005);
  EXPECT_EQ(full_year(6, 1995), 1906);
}

TEST(Picture, PhonePatternKeepsDigitsWhereTypedAndIsBlankWhenZero) {
  Picture phone = Picture::pattern("P(<<<)###-####PB");
  // The enclosing P's and the final B take up no room: (<<<) is 5 places, ### 3, the dash 1 and
  // #### 4, together 13.
  EXPECT_EQ(phone.width(), 13);
  struct Case {
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"(555)123-4567", "(555)123-4567"},
      {"(   )123-4567", "(   )123-4567"},  // no area code
      {"(012)345-6789", "( 12)345-6789"},  // a leading zero of the area code shows blank
      {"(555)   -    ", "(555)   -    "},  // typed only so far: the digits stay where typed
      {"(555)12 -    ", "(555)12 -    "},
      {"(   )   -    ", "             "},  // nothing typed
      {"(000)000-0000", "             "},  // zero
      {"             ", "             "},
      {"555-1234",
       "(   )555-1234"},  // a text not in the picture's form: its digits, from the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string stored;
    phone.read(c.shown, Var(stored), kThisYear);
    EXPECT_EQ(stored, c.stored);
    // The stored text is already in the picture's form, so formatting must give it back unchanged,
    // blanks included.
    EXPECT_EQ(phone.format(Var(stored)), c.stored);
  }
  // A blank number gets its brackets and dash back for editing, so that the digits have their
  // places to go to.
  EXPECT_EQ(phone.edit_text("             "), "(   )   -    ");
  // Offsets from 0 of the ten digit places; 0, 4 and 8 hold the punctuation and are left out.
  EXPECT_EQ(phone.edit_positions(), (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 12}));
  EXPECT_TRUE(phone.accepts('7'));
  EXPECT_FALSE(phone.accepts('a'));
}

TEST(Picture, NumberOfTwoPlaces) {
  Picture n2 = Picture::number(2);
  std::int32_t value = 7;
  EXPECT_EQ(n2.format(Var(value)), " 7");
  value = 12;
  EXPECT_EQ(n2.format(Var(value)), "12");
  // A number too wide for its places shows as # signs, since cut digits would pass for another
  // number.
  value = 123;
  EXPECT_EQ(n2.format(Var(value)), "##");
  // Exponents are understood and fractions rounded, 2.6 to 3; blanks and text that is no number
  // give 0.
  const std::pair<const char*, std::int32_t> reads[] = {
      {" 7", 7}, {"12", 12}, {"-3", -3}, {"1e1", 10}, {"2.6", 3}, {"  ", 0}, {"1-", 0}};
  for (auto [text, number] : reads) {
    SCOPED_TRACE(text);
    n2.read(text, Var(value), kThisYear);
    EXPECT_EQ(value, number);
  }
  for (char c : std::string("0123456789.-eE"))
    EXPECT_TRUE(n2.accepts(static_cast<unsigned char>(c)));
  for (char c : std::string(" a+/")) EXPECT_FALSE(n2.accepts(static_cast<unsigned char>(c)));
}

TEST(Picture, TextIsCutOrPadded) {
  // The picture's width sets the length of the text, whatever the size of the variable.
  base::Text<5> t("abc");
  EXPECT_EQ(Picture::text(3).format(Var(t)), "abc");
  EXPECT_EQ(Picture::text(7).format(Var(t)), "abc    ");
  Picture::text(5).read("xy   ", Var(t), kThisYear);
  EXPECT_EQ(t.view(), "xy   ");
  // A text picture takes a numeric variable too and puts its digits at the left, where a number
  // picture puts them at the right.
  base::Short s(42);
  EXPECT_EQ(Picture::text(4).format(Var(s)), "42  ");
}

}  // namespace
}  // namespace kithly::screen
