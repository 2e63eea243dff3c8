#include "book/globals.h"
#include "print/report_devices.h"
#include "print/report_format.h"
#include "print/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"
#include "store/key_layout.h"

namespace kithly::reports {

using book::NAM;

namespace {

// The number of the last memo line to print: the last of lines 2 to 20 with text, else 1.
int last_memo_line() {
  for (int k = book::Memo::kLines; k >= 2; --k)
    if (print::without_blanks(NAM.MEMO.line(k)).size() > 0) return k;
  return 1;
}

}  // namespace

void CO_RPT() {
  platform::Clock& clock = print::report_platform().clock;
  print::Stamps stamps;
  std::string city, label1, label2, phone1, phone2, memo_mark, memo_text;

  const print::PageLayout page{49,
                               print::Section(5,
                                              {
                                                  print::text(1, 1, "Date:"),
                                                  print::field(1, 7, 8, of(stamps.date)),
                                                  print::text(1, 36, "COMPANIES"),
                                                  print::text(1, 65, "Time:"),
                                                  print::field(1, 71, 7, of(stamps.time)),
                                                  print::text(4, 10, "Company / Address"),
                                                  print::text(4, 51, "Contact / Phones"),
                                                  print::rule(5, 1, 79, '_'),
                                              }),
                               numbered_footer(37)};
  const print::Section company_block(7, {
                                            print::field(1, 10, 25, of(NAM.COMPANY)),
                                            print::field(2, 10, 30, of(NAM.ADDRESS)),
                                            print::field(2, 47, 34, of(NAM.FULL_NAME)),
                                            print::field(3, 10, 30, of(NAM.ADDRESS2)),
                                            print::text(3, 51, "Work:"),
                                            print::field(3, 57, 13, phone_of(NAM.W_PHONE)),
                                            print::field(4, 10, 35, of(city)),
                                            print::text(4, 51, "Home:"),
                                            print::field(4, 57, 13, phone_of(NAM.H_PHONE)),
                                            print::field(5, 39, 17, of(label1)),
                                            print::field(5, 57, 13, of(phone1)),
                                            print::field(6, 2, 5, of(memo_mark)),
                                            print::field(6, 39, 17, of(label2)),
                                            print::field(6, 57, 13, of(phone2)),
                                            print::field(7, 2, 76, of(memo_text)),
                                        });
  const print::Section memo_line(1, {print::field(1, 2, 76, of(memo_text))});
  const print::Section separator(1, {print::rule(1, 1, 80, '-')});
  const print::Section no_detail;

  auto company_procedure = [&](print::ReportRun& run) {
    // With no company on file the block shows its fixed texts alone.
    const bool found = run.found();
    city = found ? city_line() : "";
    label1 = found ? label_with_colon(NAM.PHONE_LABEL1) : "";
    phone1 = print::phone_text(NAM.PHONE_1.view());
    memo_mark = NAM.MEMO.blank() ? "" : "Memo:";
    label2 = found ? label_with_colon(NAM.PHONE_LABEL2) : "";
    phone2 = print::phone_text(NAM.PHONE_2.view());
    memo_text = NAM.MEMO.line(1);
    if (!run.print(company_block)) return false;
    const int last = last_memo_line();
    for (int k = 2; k <= last; ++k) {
      memo_text = NAM.MEMO.line(k);
      if (!run.print(memo_line)) return false;
    }
    return run.abort_check() && run.print(separator);
  };

  print::run_report({.key = book::NAM_BY_COMPANY,
                     .page = &page,
                     .detail = &no_detail,
                     .select = [] { return !NAM.COMPANY.blank(); },
                     .stamp = [&] { stamps.take(clock); },
                     .memos = true,
                     // One company however its capitals differ, as its key holds it.
                     .break_value = [] { return store::key_text(NAM.COMPANY.view()); },
                     .group_header = company_procedure});
}

}  // namespace kithly::reports
