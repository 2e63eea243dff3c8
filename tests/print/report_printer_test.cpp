#include "print/report_printer.h"

#include <gtest/gtest.h>

#include "book/globals.h"
#include "platform_doubles/headless_platform.h"
#include "print/golden_pages.h"
#include "print/report_format.h"
#include "reports/report_texts.h"

namespace kithly::print {
namespace {

using testing::lay_out;
using testing::Page;
using testing::PaperPrinter;
using testing::show;

// The bytes of a section whose lines hold the given texts from column 1.
std::string bytes_of(const std::vector<std::string>& lines) {
  std::vector<Item> items;
  // An empty line gets no item but still counts in the section's height, so its line feed is sent.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty()) items.push_back(text(static_cast<int>(i) + 1, 1, lines[i]));
  std::string out;
  Section(static_cast<int>(lines.size()), items).append_to(out);
  return out;
}

TEST(SectionBytes, LinesBreakWithLfCrAndBlankLinesAddOnlyTheirLf) {
  struct Case {
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {{}, "\r"},
      {{"A"}, "A\r\n\r"},
      {{"A", "B"}, "A\n\rB\r\n\r"},
      {{"A", "", "B"}, "A\n\n\rB\r\n\r"},
      {{"", "A"}, "\n\rA\r\n\r"},
      {{"A", ""}, "A\n\r\n\r"},
      {{"A  "}, "A\r\n\r"},
  };
  // A section of n lines sends n line feeds. The CR to the margin waits until there is text to
  // print, so A, blank, B gives two LFs and then one CR, and the last line closes with CR LF CR.
  for (const Case& c : cases) EXPECT_EQ(bytes_of(c.lines), c.bytes);
}

TEST(SectionBytes, FieldsAreCutPaddedAndNeverSendControls) {
  std::string value = "x";
  Section s(2, {text(1, 3, "Name:"), field(1, 9, 4, [&] { return std::string_view(value); }),
                text(1, 14, "|"), rule(2, 1, 3, '_')});
  auto first_line = [&] {
    std::string out;
    s.append_to(out);
    return out.substr(0, out.find('\n'));
  };
  EXPECT_EQ(first_line(), "  Name: x    |");
  // The length 9 is given because the text holds a NUL, and the literal is split so that the c is
  // not read as part of \x7f. The four columns take a, b, NUL and ESC, and the two controls print
  // as blanks.
  value = std::string(
      "ab\0\x1b\x7f"
      "cdef",
      9);
  EXPECT_EQ(first_line(), "  Name: ab   |");
  value = "abcdefgh";
  EXPECT_EQ(first_line(), "  Name: abcd |");
}

// A line ends at its last character that prints: fixed text a field blanks out still
// counts, blanks and controls a field ends with do not, and a later field wins over an
// earlier one where they meet.
TEST(SectionBytes, ALineEndsAtItsLastPrintedCharacter) {
  std::string name, over;
  // The first field covers columns 6 to 11, over the X in column 10, and the second covers 8 and
  // 9. With "ab" the X is blanked but the line still reaches column 10; with "abcdefgh" it reaches
  // column 11, and the empty second field blanks out c and d.
  Section s(1, {text(1, 1, "Name"), text(1, 10, "X"),
                field(1, 6, 6, [&] { return std::string_view(name); }),
                field(1, 8, 2, [&] { return std::string_view(over); })});
  struct {
    std::string name, over, line;
  } cases[] = {
      {"ab", "", "Name ab   "},
      {"abcdefgh", "", "Name ab  ef"},
      {"a\x01", "", "Name a    "},
      {"abcdefgh", "QQ", "Name abQQef"},
      {"abcdef  ", "Q\x02", "Name abQ ef"},
      {"abcd", "  ", "Name ab   "},
  };
  for (const auto& c : cases) {
    name = c.name;
    over = c.over;
    std::string out;
    s.append_to(out);
    EXPECT_EQ(out, c.line + "\r\n\r") << c.name << "|" << c.over;
  }
  // A wide record field ends in long runs of blanks.
  Section wide(1, {field(1, 1, 40, [&] { return std::string_view(name); })});
  const std::string pad(24, ' ');
  // A control byte inside the run of blanks must not lengthen the line, and the 41st character
  // falls outside the field.
  for (const auto& [value, line] : std::vector<std::pair<std::string, std::string>>{
           {"abc" + pad, "abc"},
           {"abc" + std::string(9, ' ') + "\x01" + pad, "abc"},
           {pad + "x" + std::string(8, ' '), pad + "x"},
           {std::string(40, 'y') + "z", std::string(40, 'y')},
       }) {
    name = value;
    std::string out;
    wide.append_to(out);
    EXPECT_EQ(out, line + "\r\n\r");
  }
}

// A frame like the address list's: 5 header lines, a body of 49, 2 footer lines.
struct Frame {
  // 5 + 49 + 2 lines make the 56 of a page. The block below captures this, so a Frame has to stay
  // where it was built.
  PageLayout layout{49, Section(5, {text(1, 1, "HEAD"), rule(5, 1, 79, '_')}),
                    reports::numbered_footer(39)};
  Section block{6, {field(2, 13, 10, [this] {
                  shown = "block " + std::to_string(++count);
                  return std::string_view(shown);
                })}};
  // Holds the text behind the view the block's field returns. The number goes up each time the
  // field is read, so the numbering in the tests also shows that a printed block reads it once.
  std::string shown;
  // A section without lines, which sends a single CR.
  Section lone_cr;
  int count = 0;
};

Page frame_page(int number) {
  Page p;
  p.at(1, 1, "HEAD").at(5, 1, std::string(79, '_')).at(56, 39, "PAGE");
  return p.at(56, 44, page_number(static_cast<std::int16_t>(number)));
}

TEST(ReportPrinter, AnEmptyReportIsOnePageWithItsNumber) {
  PaperPrinter paper;
  Frame f;
  ReportPrinter printer(paper, nullptr);
  ASSERT_TRUE(printer.open(f.layout));
  printer.print(f.lone_cr);
  ASSERT_TRUE(printer.close());
  ASSERT_EQ(paper.jobs.size(), 1u);
  testing::Paper out = lay_out(paper.jobs[0]);
  EXPECT_TRUE(out.faults.empty()) << out.faults[0];
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(show(out.pages[0]), show(frame_page(1).lines()));
  EXPECT_EQ(paper.finished, 1);
  // Header, the closing CR, then the footer: CR and line feeds down to body line 50.
  std::string underline(79, '_');
  // The line feeds add up to a full page: 5 from the header, 49 to cross the empty body and 2 from
  // the footer, 56 before the form feed.
  EXPECT_EQ(paper.jobs[0], "HEAD\n\n\n\n\r" + underline + "\r\n\r" + "\r" + "\r" +
                               std::string(49, '\n') + "\n\r" + std::string(38, ' ') +
                               "PAGE   1\r\n\r\f\r");
}

TEST(ReportPrinter, ABlockThatDoesNotFitGoesWholeToTheNextPage) {
  PaperPrinter paper;
  Frame f;
  ReportPrinter printer(paper, nullptr);
  printer.open(f.layout);
  // Eight blocks of 6 lines fill 48 of the 49 body lines; the ninth would need 54.
  for (int i = 0; i < 9; ++i) printer.print(f.block);
  printer.close();
  testing::Paper out = lay_out(paper.jobs[0]);
  EXPECT_TRUE(out.faults.empty()) << out.faults[0];
  ASSERT_EQ(out.pages.size(), 2u);
  Page first = frame_page(1);
  for (int k = 1; k <= 8; ++k) first.at(6 * k + 1, 13, "block " + std::to_string(k));
  EXPECT_EQ(show(out.pages[0]), show(first.lines()));
  EXPECT_EQ(show(out.pages[1]), show(frame_page(2).at(7, 13, "block 9").lines()));
  // The global page number is left at the last page printed.
  EXPECT_EQ(book::RPT_PAGE, 2);
}

TEST(ReportPrinter, ZeroLineSectionsNeverBreakAPage) {
  PaperPrinter paper;
  Frame f;
  ReportPrinter printer(paper, nullptr);
  printer.open(f.layout);
  for (int i = 0; i < 8; ++i) printer.print(f.block);
  for (int i = 0; i < 3; ++i) printer.print(f.lone_cr);
  printer.close();
  EXPECT_EQ(lay_out(paper.jobs[0]).pages.size(), 1u);
}

TEST(ReportPrinter, PagesAboveNineHundredNinetyNineShowAsterisks) {
  PaperPrinter paper;
  Frame f;
  // Fills the body exactly, so each print makes one page and 1000 of them reach the first number
  // too wide for three digits.
  Section full_body(49, {text(1, 1, "x")});
  ReportPrinter printer(paper, nullptr);
  printer.open(f.layout);
  for (int i = 0; i < 1000; ++i) printer.print(full_body);
  printer.close();
  testing::Paper out = lay_out(paper.jobs[0]);
  ASSERT_EQ(out.pages.size(), 1000u);
  EXPECT_TRUE(out.faults.empty());
  EXPECT_EQ(out.pages[998][55], std::string(38, ' ') + "PAGE 999");
  EXPECT_EQ(out.pages[999][55], std::string(38, ' ') + "PAGE ***");
}

// The number printed wraps as a 16-bit number does; the count of pages goes on.
TEST(ReportPrinter, PagesAreCountedPastWhereThePageNumberWraps) {
  PaperPrinter paper;
  PageLayout one_line{1, std::nullopt, reports::numbered_footer(37)};
  Section line(1, {text(1, 1, "x")});
  ReportPrinter printer(paper, nullptr);
  ASSERT_TRUE(printer.open(one_line));
  for (int i = 0; i < 32775; ++i) printer.print(line);
  EXPECT_EQ(printer.pages(), 32775);
  EXPECT_EQ(book::RPT_PAGE, -32761);
  ASSERT_TRUE(printer.close());
  EXPECT_EQ(printer.pages(), 32775);
}

TEST(ReportPrinter, ThePrinterCheckIsOneCarriageReturnAsAJobOfItsOwn) {
  PaperPrinter paper;
  EXPECT_TRUE(check_printer(paper, nullptr));
  ASSERT_EQ(paper.jobs.size(), 1u);
  EXPECT_EQ(paper.jobs[0], "\r");
  EXPECT_EQ(paper.finished, 1);
}

TEST(ReportPrinter, AFailedDestinationAsksAndRetries) {
  PaperPrinter paper;
  // Opening is refused twice before a job exists, and then one write takes no bytes. The handler
  // has to be asked three times in that order, and the single page must still arrive once.
  paper.failing_acquires = 2;
  paper.failing_writes = 1;
  std::vector<std::string> asked;
  auto retry = [&](const DeviceError& error) {
    asked.push_back(error.text);
    return DeviceAnswer::retry;
  };
  Frame f;
  ReportPrinter printer(paper, retry);
  ASSERT_TRUE(printer.open(f.layout));
  ASSERT_TRUE(printer.close());
  EXPECT_EQ(asked, (std::vector<std::string>{"PRINTER OFF LINE", "PRINTER OFF LINE",
                                             "PRINTER NOT READY"}));
  EXPECT_EQ(lay_out(paper.jobs[0]).pages.size(), 1u);
}

TEST(ReportPrinter, GivingUpStopsSendingAndReleasesTheDestination) {
  PaperPrinter paper;
  Frame f;
  ReportPrinter printer(paper, [](const DeviceError&) { return DeviceAnswer::give_up; });
  ASSERT_TRUE(printer.open(f.layout));
  // Set after open has succeeded, so that the failure meets a job already acquired.
  paper.failing_writes = 1;
  // Pages go out in batches; the first batch fails and the report stops there.
  int printed = 0;
  while (printed < 1000 && printer.print(f.block)) ++printed;
  // Stopping early shows that batches are sent from within print, not saved up for close.
  EXPECT_LT(printed, 1000);
  EXPECT_TRUE(printer.given_up());
  EXPECT_FALSE(printer.print(f.block));
  EXPECT_FALSE(printer.close());
  // The job was acquired, so it has an entry, but its only write took nothing. A report given up
  // is never finished.
  EXPECT_EQ(paper.jobs[0], "");
  EXPECT_EQ(paper.finished, 0);

  paper.failing_acquires = 1;
  // With no handler to ask, a failure counts as giving up.
  EXPECT_FALSE(check_printer(paper, nullptr));
}

TEST(ReportPrinter, ALargeReportArrivesWhole) {
  PaperPrinter paper;
  Frame f;
  ReportPrinter printer(paper, nullptr);
  printer.open(f.layout);
  for (int i = 0; i < 800; ++i) printer.print(f.block);
  printer.close();
  testing::Paper out = lay_out(paper.jobs[0]);
  EXPECT_TRUE(out.faults.empty());
  ASSERT_EQ(out.pages.size(), 100u);
  EXPECT_EQ(out.pages[99][48], std::string(12, ' ') + "block 800");
  EXPECT_EQ(out.pages[99][55], std::string(38, ' ') + "PAGE 100");
}

// A report of 800 blocks on the printer given, answering every failure with `answer`;
// the prompt's questions are kept.
std::vector<DeviceError> print_800_blocks(platform::CapturingPrinter& paper,
                                          const std::function<DeviceAnswer()>& answer) {
  std::vector<DeviceError> asked;
  Frame f;
  // The handler refers to asked and the printer to the frame's sections, so both are declared
  // before the printer.
  ReportPrinter printer(paper, [&](const DeviceError& error) {
    asked.push_back(error);
    return answer();
  });
  if (!printer.open(f.layout)) return asked;
  // Printing happens in the condition, and the loop ends at the first block refused after giving
  // up.
  for (int i = 0; i < 800 && printer.print(f.block); ++i) {
  }
  printer.close();
  return asked;
}

// The destination fills up part way through the first batch of pages (a full disk).
TEST(ReportPrinter, AWriteFailingPartWayGoesOnFromTheFirstByteNotTakenOrIsGivenUp) {
  platform::CapturingPrinter whole;
  print_800_blocks(whole, [] { return DeviceAnswer::retry; });
  // The undisturbed run is the reference. Each run builds its own Frame, numbered from 1 again, so
  // the bytes can be compared exactly.
  const std::string report = whole.all_bytes();
  // Otherwise the destination would never fill up at 20000 bytes and the cases below would test
  // nothing.
  ASSERT_GT(report.size(), 20000u);

  struct Case {
    bool takes_back;
    DeviceAnswer answer;
    GivingUp told;
    std::string left;
  } cases[] = {
      {false, DeviceAnswer::retry, GivingUp::cannot_take_back, report},
      {true, DeviceAnswer::retry, GivingUp::takes_back, report},
      {false, DeviceAnswer::give_up, GivingUp::cannot_take_back, report.substr(0, 20000)},
      {true, DeviceAnswer::give_up, GivingUp::takes_back, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.takes_back ? "file" : "device") +
                 (c.answer == DeviceAnswer::retry ? ", retry" : ", give up"));
    platform::CapturingPrinter paper;
    paper.set_takes_back(c.takes_back);
    paper.fill_after(20000, "No space left on device");
    std::vector<DeviceError> asked = print_800_blocks(paper, [&] {
      // The destination is made to work again before the answer goes back, so a retry succeeds and
      // the question is asked only once.
      paper.set_online();
      return c.answer;
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "No space left on device");
    EXPECT_EQ(asked[0].giving_up, c.told);
    ASSERT_EQ(paper.jobs().size(), 1u);
    // After a retry the bytes equal the whole report, with none lost or sent twice. After giving
    // up, a device keeps its first 20000 bytes and a file is left empty. Comparing inside
    // EXPECT_TRUE makes a failure print the size instead of the whole report.
    EXPECT_TRUE(paper.jobs()[0].bytes == c.left) << paper.jobs()[0].bytes.size() << " bytes";
    EXPECT_EQ(paper.jobs()[0].given_up, c.answer == DeviceAnswer::give_up);
  }
}

}  // namespace
}  // namespace kithly::print
