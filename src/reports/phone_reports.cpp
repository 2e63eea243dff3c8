#include "data/buffers.h"
#include "reports/category_report.h"
#include "reports/report_devices.h"
#include "reports/report_format.h"
#include "reports/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using data::NAM;

void PHONE_RPT() {
  platform::Clock& clock = report_platform().clock;
  Stamps stamps;
  std::string label1, label2, phone1, phone2;

  const PageLayout page{48,
                        Section(6,
                                {
                                    field(1, 1, 8, of(stamps.date)),
                                    field(1, 73, 7, of(stamps.time)),
                                    text(2, 35, "All Phone Numbers"),
                                    text(5, 8, "Name"),
                                    text(5, 44, "Home Phone"),
                                    text(5, 61, "Work Phone"),
                                    rule(6, 1, 79, '_'),
                                }),
                        numbered_footer(39)};
  const Section detail(2, {
                              field(1, 3, 34, of(NAM.FULL_NAME)),
                              text(1, 37, "Home:"),
                              field(1, 43, 13, phone_of(NAM.H_PHONE)),
                              text(1, 62, "Work:"),
                              field(1, 68, 13, phone_of(NAM.W_PHONE)),
                              field(2, 19, 17, of(label1)),
                              field(2, 37, 13, of(phone1)),
                              field(2, 50, 17, of(label2)),
                              field(2, 68, 13, of(phone2)),
                          });

  run_report({.key = data::NAM_BY_LNAME,
              .page = &page,
              .detail = &detail,
              .prepare =
                  [&] {
                    label1 = label_text(NAM.PHONE_LABEL1);
                    phone1 = phone_text(NAM.PHONE_1.view());
                    label2 = label_text(NAM.PHONE_LABEL2);
                    phone2 = phone_text(NAM.PHONE_2.view());
                  },
              .stamp = [&] { stamps.take(clock); }});
}

void PHONE_CAT() {
  Stamps stamps;
  std::string title, name, home, work;
  std::string label1, label2, phone1, phone2;

  const PageLayout page{54, Section(), numbered_footer(39)};
  const Section title_block(7, {
                                   field(1, 1, 8, of(stamps.date)),
                                   field(1, 73, 7, of(stamps.time)),
                                   field(2, 26, 15, of(title)),
                                   text(2, 42, "Phone Numbers"),
                                   text(6, 3, "Name"),
                                   rule(7, 1, 80, '_'),
                               });
  const Section detail(3, {
                              field(2, 1, 30, of(name)),
                              text(2, 32, "Home:"),
                              field(2, 37, 13, of(home)),
                              field(2, 50, 17, of(label1)),
                              field(2, 68, 13, of(phone1)),
                              text(3, 32, "Work:"),
                              field(3, 37, 13, of(work)),
                              field(3, 50, 17, of(label2)),
                              field(3, 68, 13, of(phone2)),
                          });

  run_category_report({page, detail, title_block, stamps, title, [&] {
                         name = NAM.FULL_NAME.view().substr(0, 30);
                         home = phone_or_na(NAM.H_PHONE);
                         label1 = label_text(NAM.PHONE_LABEL1);
                         phone1 = phone_text(NAM.PHONE_1.view());
                         work = phone_or_na(NAM.W_PHONE);
                         label2 = label_text(NAM.PHONE_LABEL2);
                         phone2 = phone_text(NAM.PHONE_2.view());
                       }});
}

}  // namespace kithly::reports
