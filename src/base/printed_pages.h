#pragma once

#include <string>
#include <string_view>
#include <vector>

// The sheets a printer stream fills, as a line printer would: a carriage return sends the
// carriage to the left margin, a line feed moves the paper up one line and a form feed
// ends the sheet. Every other byte is a code page 437 character printed at the carriage,
// which then moves one column on; a blank leaves the paper as it was.
namespace kithly::base {

inline constexpr int kPrintedPageLines = 56;

// The 56 lines of one sheet, code page 437 bytes without trailing blanks.
using PrintedPage = std::vector<std::string>;

// One sheet per form feed, and one more for what follows the last form feed when it is
// more than carriage returns; so the printer check (a lone carriage return) fills none.
// Text below line 56 goes on at the top of a new sheet.
std::vector<PrintedPage> printed_pages(std::string_view stream);

}  // namespace kithly::base
