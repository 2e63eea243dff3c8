#include "platform/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/code_page_437.h"
#include "support/poppler.h"

namespace kithly::platform {
namespace {

using kithly::testing::as_pdftotext_writes;
using kithly::testing::pdf_page_text;

// Positions are in points, with y growing downwards from the top of the page.
struct Word {
  double x = 0, y = 0;
  std::string text;
};

class PdfDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running.
    if (!kithly::testing::have_poppler()) GTEST_SKIP() << "poppler-utils are not installed";
    dir_ = std::filesystem::path(KITHLY_BINARY_DIR) / "pdf_document_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string pdf_of(const std::vector<base::PrintedPage>& pages, PaperSize paper) {
    std::string pdf, error;
    EXPECT_TRUE(make_pdf(pages, paper, pdf, error)) << error;
    const std::string path = (dir_ / "report.pdf").string();
    // The temporary stream is closed at the end of this statement, so the tools find the whole
    // file.
    std::ofstream(path, std::ios::binary) << pdf;
    return path;
  }

  // The words of the first page with the left and top of their boxes, in no order.
  std::vector<Word> words(const std::string& path) {
    std::istringstream lines(
        kithly::testing::command_output("pdftotext -bbox -f 1 -l 1 '" + path + "' -"));
    std::vector<Word> out;
    for (std::string line; std::getline(lines, line);) {
      Word word;
      char text[256] = {};
      // The skipped attributes are not counted, so 3 means that both numbers and the text were
      // read. The limit of 255 leaves room for the closing NUL in the buffer.
      if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" %*[^>]>%255[^<]", &word.x,
                      &word.y, text) == 3) {
        word.text = text;
        out.push_back(word);
      }
    }
    return out;
  }

  std::filesystem::path dir_;
};

// Line numbers start at 1 and must not exceed kPrintedPageLines, since they index the page
// directly. Lines not named stay empty.
base::PrintedPage page_of(std::vector<std::pair<int, std::string>> lines) {
  base::PrintedPage page(base::kPrintedPageLines);
  for (auto& [number, text] : lines) page[number - 1] = std::move(text);
  return page;
}

std::vector<std::string> as_utf8(const base::PrintedPage& page) {
  std::vector<std::string> out;
  for (const std::string& line : page) out.push_back(base::cp437_to_utf8(line));
  return as_pdftotext_writes(out);
}

TEST_F(PdfDocument, OnePagePerSheetWithItsLinesAtTheirColumns) {
  const std::vector<base::PrintedPage> pages = {
      page_of({{1, " 1/05/90" + std::string(64, ' ') + " 9:05AM"},
               {2, std::string(34, ' ') + "All Addresses"},
               {5, std::string(79, '_')},
               {7, "            Ann Q. M\x81ller"},
               {56, std::string(38, ' ') + "PAGE   1"}}),
      page_of({}),
      page_of({{3, "Memo: \xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb"}, {20, std::string(80, '-')}}),
  };
  const std::string path = pdf_of(pages, PaperSize::letter);
  ASSERT_EQ(kithly::testing::pdf_page_count(path), 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_EQ(pdf_page_text(path, page, 11), as_utf8(pages[page - 1])) << "page " << page;
}

// Half an inch on every side is the least a printer is sure to print within.
TEST_F(PdfDocument, TwelveCharactersAndSixLinesToTheInchWithinHalfAnInchOnLetterAndA4) {
  struct Case {
    PaperSize paper;
    std::string size;
    double width, height;
    double left;  // whole columns
    double top;   // of the first line
  };
  for (const Case& c :
       {Case{PaperSize::letter, "612 x 792 pts (letter)", 612, 792, 66, 60},
        Case{PaperSize::a4, "595.28 x 841.89 pts (A4)", 595.28, 841.89, 54, 84.945}}) {
    const std::string path =
        pdf_of({page_of({{1, "A" + std::string(78, ' ') + "B"}, {56, "C"}})}, c.paper);
    EXPECT_EQ(kithly::testing::pdf_page_size(path), c.size);
    std::map<std::string, Word> found;
    for (const Word& word : words(path)) found[word.text] = word;
    ASSERT_EQ(found.size(), 3u) << c.size;
    EXPECT_NEAR(found["A"].x, c.left, 0.01) << c.size;
    EXPECT_NEAR(found["B"].x - found["A"].x, 79 * 6, 0.1) << c.size;
    EXPECT_NEAR(found["C"].y - found["A"].y, 55 * 12, 0.1) << c.size;
    // The glyph box starts within the first line's 12 points.
    EXPECT_GT(found["A"].y, c.top - 2) << c.size;
    EXPECT_LT(found["A"].y, c.top + 6) << c.size;
    constexpr double kHalfInch = 36;
    EXPECT_GE(c.left, kHalfInch) << c.size;
    EXPECT_GE(c.width - (found["B"].x + 6), kHalfInch) << c.size;
    EXPECT_GE(c.top, kHalfInch) << c.size;
    EXPECT_GE(c.height - (c.top + 56 * 12), kHalfInch) << c.size;
  }
}

TEST_F(PdfDocument, EveryCharacterOfTheCodePageReadsBackAsItself) {
  base::PrintedPage page(base::kPrintedPageLines);
  for (int byte = 1; byte < 0xFF; ++byte)
    if (byte != ' ') page[byte / 32 * 2] += static_cast<char>(byte);
  const std::string path = pdf_of({page}, PaperSize::letter);
  EXPECT_EQ(pdf_page_text(path, 1, 11), as_utf8(page));
}

// A plain test with its own suite name, so it runs even where the fixture skips.
TEST(PdfDocumentOfNothing, IsRefused) {
  std::string pdf, error;
  EXPECT_FALSE(make_pdf({}, PaperSize::letter, pdf, error));
  EXPECT_EQ(error, "there is no printed page");
  EXPECT_TRUE(pdf.empty());
}

}  // namespace
}  // namespace kithly::platform
