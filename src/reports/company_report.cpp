#include "data/buffers.h"
#include "reports/report_devices.h"
#include "reports/report_format.h"
#include "reports/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using data::NAM;

namespace {

// The number of the last memo line to print: the last of lines 2 to 20 with text, else 1.
int last_memo_line() {
  for (int k = data::Memo::kLines; k >= 2; --k)
    if (without_blanks(NAM.MEMO.line(k)).size() > 0) return k;
  return 1;
}

}  // namespace

void CO_RPT() {
  platform::Clock& clock = report_platform().clock;
  Stamps stamps;
  std::string city, label1, label2, phone1, phone2, memo_mark, memo_text;

  const PageLayout page{49,
                        Section(5,
                                {
                                    text(1, 1, "Date:"),
                                    field(1, 7, 8, of(stamps.date)),
                                    text(1, 36, "COMPANIES"),
                                    text(1, 65, "Time:"),
                                    field(1, 71, 7, of(stamps.time)),
                                    text(4, 10, "Company / Address"),
                                    text(4, 51, "Contact / Phones"),
                                    rule(5, 1, 79, '_'),
                                }),
                        numbered_footer(37)};
  const Section company_block(7, {
                                     field(1, 10, 25, of(NAM.COMPANY)),
                                     field(2, 10, 30, of(NAM.ADDRESS)),
                                     field(2, 47, 34, of(NAM.FULL_NAME)),
                                     field(3, 10, 30, of(NAM.ADDRESS2)),
                                     text(3, 51, "Work:"),
                                     field(3, 57, 13, phone_of(NAM.W_PHONE)),
                                     field(4, 10, 35, of(city)),
                                     text(4, 51, "Home:"),
                                     field(4, 57, 13, phone_of(NAM.H_PHONE)),
                                     field(5, 39, 17, of(label1)),
                                     field(5, 57, 13, of(phone1)),
                                     field(6, 2, 5, of(memo_mark)),
                                     field(6, 39, 17, of(label2)),
                                     field(6, 57, 13, of(phone2)),
                                     field(7, 2, 76, of(memo_text)),
                                 });
  const Section memo_line(1, {field(1, 2, 76, of(memo_text))});
  const Section separator(1, {rule(1, 1, 80, '-')});
  const Section no_detail;

  auto company_procedure = [&](ReportRun& run) {
    // With no company on file the block shows its fixed texts alone.
    const bool found = run.found();
    city = found ? city_line() : "";
    label1 = found ? label_with_colon(NAM.PHONE_LABEL1) : "";
    phone1 = phone_text(NAM.PHONE_1.view());
    memo_mark = NAM.MEMO.blank() ? "" : "Memo:";
    label2 = found ? label_with_colon(NAM.PHONE_LABEL2) : "";
    phone2 = phone_text(NAM.PHONE_2.view());
    memo_text = NAM.MEMO.line(1);
    if (!run.print(company_block)) return false;
    const int last = last_memo_line();
    for (int k = 2; k <= last; ++k) {
      memo_text = NAM.MEMO.line(k);
      if (!run.print(memo_line)) return false;
    }
    return run.abort_check() && run.print(separator);
  };

  run_report({.key = data::NAM_BY_COMPANY,
              .page = &page,
              .detail = &no_detail,
              .select = [] { return !NAM.COMPANY.blank(); },
              .stamp = [&] { stamps.take(clock); },
              .break_value = [] { return NAM.COMPANY.str(); },
              .group_header = company_procedure});
}

}  // namespace kithly::reports
