#include "base/printed_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kithly::base {
namespace {

using namespace std::string_literals;

// The lines of a sheet that hold text, as line number and text.
using Printed = std::vector<std::pair<int, std::string>>;

std::vector<Printed> sheets(std::string_view stream) {
  std::vector<Printed> out;
  for (const PrintedPage& page : printed_pages(stream)) {
    EXPECT_EQ(page.size(), static_cast<std::size_t>(kPrintedPageLines));
    Printed printed;
    for (std::size_t i = 0; i < page.size(); ++i)
      if (!page[i].empty()) printed.emplace_back(static_cast<int>(i) + 1, page[i]);
    out.push_back(printed);
  }
  return out;
}

TEST(PrintedPages, OneSheetPerFormFeedAndNoneForCarriageReturnsAlone) {
  struct Case {
    std::string stream;
    std::size_t sheets;
  };
  for (const Case& c : {Case{"", 0}, Case{"\r", 0}, Case{"\r\r", 0}, Case{"A\r\n\r\f\r", 1},
                        Case{"\f", 1}, Case{"\f\f\r", 2}, Case{"A\f\rB\f\r\r", 2},
                        Case{"A\f\rB", 2}, Case{"A\f\r\n", 2}, Case{"A", 1}}) {
    EXPECT_EQ(printed_pages(c.stream).size(), c.sheets) << c.stream;
  }
}

TEST(PrintedPages, TheCarriageAndThePaperMoveAsOnALinePrinter) {
  // A line feed keeps the column; a carriage return goes back to it.
  EXPECT_EQ(sheets("ab\ncd\r\n\r  x\f\r"),
            (std::vector<Printed>{{{1, "ab"}, {2, "  cd"}, {3, "  x"}}}));
  // Printed over: a character takes the place, a blank or NUL leaves it.
  EXPECT_EQ(sheets("abcd\r  X\r \0  e"s), (std::vector<Printed>{{{1, "abXde"}}}));
  // Blanks between words stay, trailing ones do not.
  EXPECT_EQ(sheets("a  b   \r\n\f"), (std::vector<Printed>{{{1, "a  b"}}}));
  // Code page 437 bytes are kept as they are.
  EXPECT_EQ(sheets("\x81\xc9\xcd\xbb\xb0\xff\f"),
            (std::vector<Printed>{{{1, "\x81\xc9\xcd\xbb\xb0\xff"}}}));
}

TEST(PrintedPages, TextBelowTheLastLineGoesOnOnANewSheet) {
  std::string stream = "top";
  stream.append(kPrintedPageLines - 1, '\n');
  stream += "\rlast\r\n\rnext\r\n\rafter\f\r";
  EXPECT_EQ(sheets(stream),
            (std::vector<Printed>{{{1, "top"}, {56, "last"}}, {{1, "next"}, {2, "after"}}}));
}

}  // namespace
}  // namespace kithly::base
