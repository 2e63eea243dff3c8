#include "print/last_report.h"

#include <gtest/gtest.h>

namespace kithly::print {
namespace {

TEST(LastReport, TheLineSaysWhenAndWhereAndCutsALongDestinationAtItsStart) {
  set_last_report(std::nullopt);
  EXPECT_EQ(last_report_line(78), "");

  set_last_report(LastReport{(9 * 60 + 5) * 6000, 1, "~/.local/share/kithly/KITHLY.PRN"});
  EXPECT_EQ(last_report_line(78), "Printed at 9:05AM: 1 page to ~/.local/share/kithly/KITHLY.PRN");
  set_last_report(LastReport{0, 12, "|lp -o cpi=12"});
  EXPECT_EQ(last_report_line(78), "Printed at 12:00AM: 12 pages to |lp -o cpi=12");
  EXPECT_EQ(last_report_line(40), "Printed at 12:00AM: 12 pages to ...pi=12");
  EXPECT_EQ(last_report_line(20), "Printed at 12:00AM: ");
  set_last_report(LastReport{0, 32775, "KITHLY.PRN"});
  EXPECT_EQ(last_report_line(78), "Printed at 12:00AM: 32775 pages to KITHLY.PRN");
  set_last_report(std::nullopt);
}

}  // namespace
}  // namespace kithly::print
