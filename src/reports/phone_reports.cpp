#include "book/globals.h"
#include "print/report_devices.h"
#include "print/report_format.h"
#include "print/report_run.h"
#include "reports/category_report.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using book::NAM;

void PHONE_RPT() {
  platform::Clock& clock = print::report_platform().clock;
  print::Stamps stamps;
  std::string label1, label2, phone1, phone2;

  // The 6 heading lines, 48 body lines and 2 footer lines add up to the 56-line page.
  const print::PageLayout page{48,
                               print::Section(6,
                                              {
                                                  print::field(1, 1, 8, of(stamps.date)),
                                                  print::field(1, 73, 7, of(stamps.time)),
                                                  print::text(2, 35, "All Phone Numbers"),
                                                  print::text(5, 8, "Name"),
                                                  print::text(5, 44, "Home Phone"),
                                                  print::text(5, 61, "Work Phone"),
                                                  print::rule(6, 1, 79, '_'),
                                              }),
                               numbered_footer(39)};
  // Two lines per record, so 24 records fill the 48-line body. The rightmost fields start at
  // column 68 and are 13 wide, which ends them exactly at column 80.
  const print::Section detail(2, {
                                     print::field(1, 3, 34, of(NAM.FULL_NAME)),
                                     print::text(1, 37, "Home:"),
                                     print::field(1, 43, 13, phone_of(NAM.H_PHONE)),
                                     print::text(1, 62, "Work:"),
                                     print::field(1, 68, 13, phone_of(NAM.W_PHONE)),
                                     print::field(2, 19, 17, of(label1)),
                                     print::field(2, 37, 13, of(phone1)),
                                     print::field(2, 50, 17, of(label2)),
                                     print::field(2, 68, 13, of(phone2)),
                                 });

  print::run_report({.key = book::NAM_BY_LNAME,
                     .page = &page,
                     .detail = &detail,
                     .prepare =
                         [&] {
                           // Assigns to strings declared outside the callback because the detail
                           // fields hold references to them. The home and work phones need no step
                           // here, since phone_of formats them while the section prints.
                           label1 = label_text(NAM.PHONE_LABEL1);
                           phone1 = print::phone_text(NAM.PHONE_1.view());
                           label2 = label_text(NAM.PHONE_LABEL2);
                           phone2 = print::phone_text(NAM.PHONE_2.view());
                         },
                     .stamp = [&] { stamps.take(clock); }});
}

void PHONE_CAT() {
  print::Stamps stamps;
  std::string title, name, home, work;
  std::string label1, label2, phone1, phone2;

  // With no heading section the body takes 54 lines, and the 2-line footer again completes 56. The
  // title block travels to the runner separately.
  const print::PageLayout page{54, print::Section(), numbered_footer(39)};
  const print::Section title_block(7, {
                                          print::field(1, 1, 8, of(stamps.date)),
                                          print::field(1, 73, 7, of(stamps.time)),
                                          print::field(2, 26, 15, of(title)),
                                          print::text(2, 42, "Phone Numbers"),
                                          print::text(6, 3, "Name"),
                                          print::rule(7, 1, 80, '_'),
                                      });
  const print::Section detail(3, {
                                     print::field(2, 1, 30, of(name)),
                                     print::text(2, 32, "Home:"),
                                     print::field(2, 37, 13, of(home)),
                                     print::field(2, 50, 17, of(label1)),
                                     print::field(2, 68, 13, of(phone1)),
                                     print::text(3, 32, "Work:"),
                                     print::field(3, 37, 13, of(work)),
                                     print::field(3, 50, 17, of(label2)),
                                     print::field(3, 68, 13, of(phone2)),
                                 });

  run_category_report({page, detail, title_block, stamps, title, [&] {
                         name = NAM.FULL_NAME.view().substr(0, 30);
                         // A home or work phone never entered shows N/A here, where PHONE_RPT
                         // leaves blanks.
                         home = phone_or_na(NAM.H_PHONE);
                         label1 = label_text(NAM.PHONE_LABEL1);
                         phone1 = print::phone_text(NAM.PHONE_1.view());
                         work = phone_or_na(NAM.W_PHONE);
                         label2 = label_text(NAM.PHONE_LABEL2);
                         phone2 = print::phone_text(NAM.PHONE_2.view());
                       }});
}

}  // namespace kithly::reports
