#include "data/buffers.h"
#include "reports/category_report.h"
#include "reports/report_devices.h"
#include "reports/report_format.h"
#include "reports/report_globals.h"
#include "reports/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using data::NAM;

void ADD_RPT() {
  platform::Clock& clock = report_platform().clock;
  Stamps stamps;
  std::string city;

  const PageLayout page{49,
                        Section(5,
                                {
                                    field(1, 1, 8, of(stamps.date)),
                                    field(1, 73, 7, of(stamps.time)),
                                    text(2, 35, "All Addresses"),
                                    text(4, 14, "Name & Address"),
                                    rule(5, 1, 79, '_'),
                                }),
                        numbered_footer(39)};
  const Section detail(6, {
                              field(2, 13, 34, of(NAM.FULL_NAME)),
                              field(3, 13, 30, of(NAM.ADDRESS)),
                              field(4, 13, 30, of(NAM.ADDRESS2)),
                              field(5, 13, 35, of(city)),
                              rule(6, 19, 45, '_'),
                          });

  run_report({.key = data::NAM_BY_LNAME,
              .page = &page,
              .detail = &detail,
              .prepare = [&] { city = city_line(); },
              .stamp = [&] { stamps.take(clock); }});
}

void ADD_CAT_RPT() {
  Stamps stamps;
  std::string title;
  std::string city;

  const PageLayout page{54, Section(), numbered_footer(39)};
  const Section title_block(6, {
                                   field(1, 1, 8, of(stamps.date)),
                                   field(1, 73, 7, of(stamps.time)),
                                   field(2, 27, 15, of(title)),
                                   text(2, 43, "Addresses"),
                                   text(5, 17, "Name &  Address"),
                                   rule(6, 1, 80, '_'),
                               });
  const Section detail(6, {
                              field(2, 16, 34, of(NAM.FULL_NAME)),
                              field(3, 16, 30, of(NAM.ADDRESS)),
                              field(4, 16, 30, of(NAM.ADDRESS2)),
                              field(5, 16, 35, of(city)),
                              rule(6, 1, 56, '_'),
                          });

  run_category_report({page, detail, title_block, stamps, title, [&] { city = city_line(); }});
}

void PRN_NAM_ADD() {
  Stamps stamps;
  std::string title;
  std::string city;
  std::string label1, label2, phone1, phone2;

  const PageLayout page{54, Section(), numbered_footer(39)};
  const Section title_block(6, {
                                   field(1, 1, 8, of(stamps.date)),
                                   field(1, 24, 15, of(title)),
                                   text(1, 40, "Addresses & Phones"),
                                   field(1, 73, 7, of(stamps.time)),
                                   text(5, 6, "Name & Address"),
                                   text(5, 54, "Phones"),
                                   rule(6, 1, 79, '_'),
                               });
  const Section detail(6, {
                              field(2, 7, 34, of(NAM.FULL_NAME)),
                              text(2, 56, "Home"),
                              field(2, 61, 13, phone_of(NAM.H_PHONE)),
                              field(3, 7, 30, of(NAM.ADDRESS)),
                              text(3, 56, "Work"),
                              field(3, 61, 13, phone_of(NAM.W_PHONE)),
                              field(4, 7, 30, of(NAM.ADDRESS2)),
                              field(4, 43, 17, of(label1)),
                              field(4, 61, 13, of(phone1)),
                              field(5, 7, 35, of(city)),
                              field(5, 43, 17, of(label2)),
                              field(5, 61, 13, of(phone2)),
                              rule(6, 1, 74, '_'),
                          });

  run_category_report({page, detail, title_block, stamps, title, [&] {
                         city = city_line();
                         label1 = label_with_colon(NAM.PHONE_LABEL1);
                         phone1 = phone_text(NAM.PHONE_1.view());
                         label2 = label_with_colon(NAM.PHONE_LABEL2);
                         phone2 = phone_text(NAM.PHONE_2.view());
                       }});
}

}  // namespace kithly::reports
