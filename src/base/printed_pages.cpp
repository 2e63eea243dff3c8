/*
 * Sorts a stream byte by byte into carriage moves and printed characters for a Paper, which holds
 * the carriage position and the sheet being filled. Each finished sheet moves to a list, and
 * take() ends the last one if it was used. Call take() last, since it moves the list out.
 */
#include "base/printed_pages.h"

namespace kithly::base {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\0';
}

class Paper {
 public:
  void carriage_return() { column_ = 0; }
  void line_feed() {
    ++line_;
    used_ = true;
  }
  void form_feed() {
    // The column is kept: only a carriage return brings it back to 0.
    end_sheet();
    line_ = 0;
  }
  void print(char c) {
    // Line feeds alone never end a sheet; the next character does. After 120 of them it ends two
    // sheets and prints at index 120 - 56 - 56 = 8 of the third.
    while (line_ >= kPrintedPageLines) {
      end_sheet();
      line_ -= kPrintedPageLines;
    }
    used_ = true;
    std::string& text = sheet_[line_];
    // A blank only moves the carriage, so it neither erases an overprinted character nor leaves
    // trailing blanks in the line.
    if (!is_blank(c)) {
      if (text.size() <= column_) text.resize(column_ + 1, ' ');
      text[column_] = c;
    }
    ++column_;
  }
  std::vector<PrintedPage> take() {
    if (used_) end_sheet();
    return std::move(sheets_);
  }

 private:
  void end_sheet() {
    sheets_.push_back(std::move(sheet_));
    // The move leaves sheet_ unspecified, so it needs its 56 empty lines back before the next
    // print.
    sheet_.assign(kPrintedPageLines, "");
    used_ = false;
  }

  std::vector<PrintedPage> sheets_;
  PrintedPage sheet_ = PrintedPage(kPrintedPageLines);
  int line_ = 0;
  std::size_t column_ = 0;
  bool used_ = false;  // anything on the sheet, or the paper moved
};

}  // namespace

std::vector<PrintedPage> printed_pages(std::string_view stream) {
  Paper paper;
  for (char c : stream) {
    switch (c) {
      case '\r':
        paper.carriage_return();
        break;
      case '\n':
        paper.line_feed();
        break;
      case '\f':
        paper.form_feed();
        break;
      default:
        paper.print(c);
    }
  }
  return paper.take();
}

}  // namespace kithly::base
