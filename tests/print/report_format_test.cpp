/*
 * Checks the text of report fields: stamps, page numbers, phones and month names padded to fixed
 * widths, and the helpers that strip blanks.
 */
#include "print/report_format.h"

#include <gtest/gtest.h>

namespace kithly::print {
namespace {

int at(int hour, int minute) {
  // Times are hundredths of a second since midnight, 60 * 100 = 6000 to the minute.
  return (hour * 60 + minute) * 6000;
}

TEST(ReportFormat, Stamps) {
  EXPECT_EQ(date_stamp({1990, 1, 5}), " 1/05/90");
  EXPECT_EQ(date_stamp({2001, 12, 31}), "12/31/01");
  struct {
    int hundredths;
    const char* printed;
  } times[] = {{at(0, 5), "12:05AM"},   {at(9, 5), " 9:05AM"},         {at(11, 59), "11:59AM"},
               {at(12, 30), "12:30PM"}, {at(13, 0) + 5999, " 1:00PM"}, {at(23, 59), "11:59PM"}};
  // 13:00 plus 5999 hundredths still prints as 1:00PM: the minute is cut, not rounded.
  for (const auto& t : times) EXPECT_EQ(time_stamp(t.hundredths), t.printed) << t.printed;
}

TEST(ReportFormat, NumbersAndPhones) {
  EXPECT_EQ(page_number(1), "  1");
  EXPECT_EQ(page_number(999), "999");
  EXPECT_EQ(page_number(1000), "***");
  EXPECT_EQ(page_number(-32768), "***");
  EXPECT_EQ(day_of_month(5), " 5");
  EXPECT_EQ(day_of_month(31), "31");
  EXPECT_EQ(phone_text("(555)123-4567"), "(555)123-4567");
  EXPECT_EQ(phone_text("             "), "             ");
  // Zeros in the phone mask and 13 NUL bytes both count as no number and print as 13 blanks.
  EXPECT_EQ(phone_text("(000)000-0000"), "             ");
  EXPECT_EQ(phone_text(std::string(13, '\0')), "             ");
}

TEST(ReportFormat, MonthBannerCentring) {
  EXPECT_EQ(centred_month("September"), "September");
  EXPECT_EQ(centred_month("May"), "   May   ");
  // The odd blank goes in front: June leaves 5 of the 9 columns, 3 before it and 2 after.
  EXPECT_EQ(centred_month("June"), "   June  ");
  EXPECT_EQ(centred_month("February"), " February");
  EXPECT_EQ(centred_month(""), "         ");
}

TEST(ReportFormat, Blanks) {
  EXPECT_EQ(without_leading_blanks("  Car  "), "Car  ");
  EXPECT_EQ(without_blanks("  Car  "), "Car");
  EXPECT_EQ(without_blanks("   "), "");
}

}  // namespace
}  // namespace kithly::print
