#pragma once

#include <functional>
#include <string>

#include "print/report_printer.h"
#include "print/report_run.h"
#include "print/section.h"

namespace kithly::reports {

// What the three category reports share: the people filed under CUR_CATEGORY in category
// order, each group headed by its title block, stamped and titled with the category.
struct CategoryReport {
  const print::PageLayout& page;
  const print::Section& detail;
  const print::Section& title_block;
  print::Stamps& stamps;  // shown in the title block
  std::string& title;     // shown in the title block
  std::function<void()> prepare;
};

void run_category_report(const CategoryReport& report);

}  // namespace kithly::reports
