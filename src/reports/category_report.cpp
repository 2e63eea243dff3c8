/*
 * Runs a report over the current category's records, heading each group with the caller's title
 * block and filling the caller's stamps and title through references.
 */
#include "reports/category_report.h"

#include "book/globals.h"
#include "print/report_devices.h"
#include "reports/report_texts.h"

namespace kithly::reports {

void run_category_report(const CategoryReport& report) {
  platform::Clock& clock = print::report_platform().clock;
  print::run_report({.key = book::NAM_BY_CATEGORY,
                     .page = &report.page,
                     .detail = &report.detail,
                     .select = in_current_category,
                     .prepare = report.prepare,
                     .break_value = [] { return book::NAM.CATEGORY.str(); },
                     .group_header =
                         [&](print::ReportRun& run) {
                           // Stamps and title must be set before title_block prints them; doing it
                           // here is why the plan has no stamp.
                           report.stamps.take(clock);
                           report.title = category_title(run.found());
                           return run.print(report.title_block);
                         }});
}

}  // namespace kithly::reports
