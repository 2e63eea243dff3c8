#include "reports/category_report.h"

#include "data/buffers.h"
#include "reports/report_devices.h"
#include "reports/report_texts.h"

namespace kithly::reports {

void run_category_report(const CategoryReport& report) {
  platform::Clock& clock = report_platform().clock;
  run_report({.key = data::NAM_BY_CATEGORY,
              .page = &report.page,
              .detail = &report.detail,
              .select = in_current_category,
              .prepare = report.prepare,
              .break_value = [] { return data::NAM.CATEGORY.str(); },
              .group_header =
                  [&](ReportRun& run) {
                    report.stamps.take(clock);
                    report.title = category_title(run.found());
                    return run.print(report.title_block);
                  }});
}

}  // namespace kithly::reports
