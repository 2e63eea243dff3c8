#pragma once

#include <string>
#include <vector>

#include "base/printed_pages.h"
#include "platform/paper_size.h"

namespace kithly::platform {

// One PDF page per printed sheet, as a line printer puts it on paper: 12 characters to
// the inch and 6 lines to the inch in a monospaced font, the 80 columns and 56 lines in
// the middle of the sheet, each character of code page 437 shown as itself and kept as
// text that can be searched and copied. False with `error` set when there is no page or
// the document cannot be made.
bool make_pdf(const std::vector<base::PrintedPage>& pages, PaperSize paper, std::string& pdf,
              std::string& error);

}  // namespace kithly::platform
