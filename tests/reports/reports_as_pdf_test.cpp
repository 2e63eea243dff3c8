#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/code_page_437.h"
#include "base/printed_pages.h"
#include "platform/pdf_document.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"
#include "support/poppler.h"

namespace kithly::reports {
namespace {

class ReportsAsPdf : public testing::ReportTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so neither the files nor the people are created.
    if (!kithly::testing::have_poppler()) GTEST_SKIP() << "poppler-utils are not installed";
    testing::ReportTest::SetUp();
    const char* categories[] = {"FAMILY", "FRIENDS", "WORK"};
    // i % 3 deals out the categories, FAMILY going to 3, 6 and so on up to 21. Birth months follow
    // 1 + i % 12, so May falls to persons 4 and 16.
    for (int i = 1; i <= 23; ++i) {
      // The bytes above 0x7F in the third name and in the memo are CP437 characters, there to test
      // the conversion as well as the layout.
      add({.fname = "Ann",
           .mname = "Q",
           .lname = testing::numbered(i) + (i == 3 ? "M\x81ller" : ""),
           .address = std::to_string(i) + " Elm Street",
           .address2 = i % 3 == 0 ? "Apt 4" : "",
           .city = "Salem",
           .state = "OR",
           .zip = "97301",
           .bday = {1950 + i, 1 + i % 12, 1 + i},
           .h_phone = "(555)000-11" + std::to_string(10 + i),
           .w_phone = "(555)222-3333",
           .category = categories[i % 3],
           .company = "Company " + std::string(1, static_cast<char>('A' + i % 5)),
           .memo = {{1, "Memo \xc9\xcd\xbb \xb0\xb1\xb2"}, {2, "second line"}}});
    }
    book::CUR_CATEGORY = "FAMILY";
    book::PICKED_MONTH = "5";
  }
};

TEST_F(ReportsAsPdf, EachReportReadsBackPageByPage) {
  struct Report {
    const char* name;
    void (*run)();
  };
  const std::filesystem::path pdf_path =
      std::filesystem::path(KITHLY_BINARY_DIR) / "reports_as_pdf_test.pdf";
  for (const Report& report : {Report{"ADD_RPT", ADD_RPT}, Report{"ADD_CAT_RPT", ADD_CAT_RPT},
                               Report{"PRN_NAM_ADD", PRN_NAM_ADD}, Report{"PHONE_RPT", PHONE_RPT},
                               Report{"PHONE_CAT", PHONE_CAT}, Report{"ALL_BDAY_RPT", ALL_BDAY_RPT},
                               Report{"CAT_BDAY_RPT", CAT_BDAY_RPT},
                               Report{"BDAY_MO_RPT", BDAY_MO_RPT}, Report{"CO_RPT", CO_RPT}}) {
    SCOPED_TRACE(report.name);
    report.run();
    const std::string& stream = headless_.printer.jobs().back().bytes;
    const std::vector<std::vector<std::string>> paper = printed_pages();
    std::string pdf, error;
    ASSERT_TRUE(
        platform::make_pdf(base::printed_pages(stream), platform::PaperSize::letter, pdf, error))
        << error;
    std::ofstream(pdf_path, std::ios::binary | std::ios::trunc) << pdf;
    ASSERT_EQ(kithly::testing::pdf_page_count(pdf_path.string()),
              std::count(stream.begin(), stream.end(), '\f'));
    for (std::size_t page = 0; page < paper.size(); ++page) {
      std::vector<std::string> expected;
      for (const std::string& line : paper[page]) expected.push_back(base::cp437_to_utf8(line));
      EXPECT_EQ(kithly::testing::pdf_page_text(pdf_path.string(), static_cast<int>(page) + 1, 11),
                kithly::testing::as_pdftotext_writes(expected))
          << "page " << page + 1;
    }
  }
  std::filesystem::remove(pdf_path);
}

}  // namespace
}  // namespace kithly::reports
