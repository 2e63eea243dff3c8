#include "book/globals.h"
#include "print/report_devices.h"
#include "print/report_format.h"
#include "print/report_run.h"
#include "reports/category_report.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using book::NAM;

// Leaves select empty, so every record of the key prints, and gives no break value, so there are
// no groups and the headings sit in the page header.
void ADD_RPT() {
  platform::Clock& clock = print::report_platform().clock;
  print::Stamps stamps;
  // Keeps the city line alive between prepare and the printing of detail; a field may only return
  // text that stays valid until its section has printed.
  std::string city;

  const print::PageLayout page{49,
                               print::Section(5,
                                              {
                                                  print::field(1, 1, 8, of(stamps.date)),
                                                  print::field(1, 73, 7, of(stamps.time)),
                                                  print::text(2, 35, "All Addresses"),
                                                  print::text(4, 14, "Name & Address"),
                                                  print::rule(5, 1, 79, '_'),
                                              }),
                               numbered_footer(39)};
  const print::Section detail(6, {
                                     print::field(2, 13, 34, of(NAM.FULL_NAME)),
                                     print::field(3, 13, 30, of(NAM.ADDRESS)),
                                     print::field(4, 13, 30, of(NAM.ADDRESS2)),
                                     print::field(5, 13, 35, of(city)),
                                     print::rule(6, 19, 45, '_'),
                                 });

  // The plan points at page and detail, and its lambdas capture locals by reference, so all of
  // them must stay in place until run_report returns.
  print::run_report({.key = book::NAM_BY_LNAME,
                     .page = &page,
                     .detail = &detail,
                     .prepare = [&] { city = city_line(); },
                     .stamp = [&] { stamps.take(clock); }});
}

// The page header is an empty section; the headings are in title_block, which run_category_report
// prints at the head of a group.
void ADD_CAT_RPT() {
  print::Stamps stamps;
  std::string title;
  std::string city;

  const print::PageLayout page{54, print::Section(), numbered_footer(39)};
  // The title takes columns 27 to 41 and is padded to 15 characters, so the word at column 43
  // stays put under a short title; a longer title is cut.
  const print::Section title_block(6, {
                                          print::field(1, 1, 8, of(stamps.date)),
                                          print::field(1, 73, 7, of(stamps.time)),
                                          print::field(2, 27, 15, of(title)),
                                          print::text(2, 43, "Addresses"),
                                          print::text(5, 17, "Name &  Address"),
                                          print::rule(6, 1, 80, '_'),
                                      });
  const print::Section detail(6, {
                                     print::field(2, 16, 34, of(NAM.FULL_NAME)),
                                     print::field(3, 16, 30, of(NAM.ADDRESS)),
                                     print::field(4, 16, 30, of(NAM.ADDRESS2)),
                                     print::field(5, 16, 35, of(city)),
                                     print::rule(6, 1, 56, '_'),
                                 });

  // The members are filled by position, in the order CategoryReport declares them. stamps and
  // title go in as writable references, so what the group header stores there shows in
  // title_block.
  run_category_report({page, detail, title_block, stamps, title, [&] { city = city_line(); }});
}

void PRN_NAM_ADD() {
  print::Stamps stamps;
  std::string title;
  std::string city;
  std::string label1, label2, phone1, phone2;

  const print::PageLayout page{54, print::Section(), numbered_footer(39)};
  const print::Section title_block(6, {
                                          print::field(1, 1, 8, of(stamps.date)),
                                          print::field(1, 24, 15, of(title)),
                                          print::text(1, 40, "Addresses & Phones"),
                                          print::field(1, 73, 7, of(stamps.time)),
                                          print::text(5, 6, "Name & Address"),
                                          print::text(5, 54, "Phones"),
                                          print::rule(6, 1, 79, '_'),
                                      });
  const print::Section detail(6, {
                                     print::field(2, 7, 34, of(NAM.FULL_NAME)),
                                     print::text(2, 56, "Home"),
                                     print::field(2, 61, 13, phone_of(NAM.H_PHONE)),
                                     print::field(3, 7, 30, of(NAM.ADDRESS)),
                                     print::text(3, 56, "Work"),
                                     print::field(3, 61, 13, phone_of(NAM.W_PHONE)),
                                     print::field(4, 7, 30, of(NAM.ADDRESS2)),
                                     print::field(4, 43, 17, of(label1)),
                                     print::field(4, 61, 13, of(phone1)),
                                     print::field(5, 7, 35, of(city)),
                                     print::field(5, 43, 17, of(label2)),
                                     print::field(5, 61, 13, of(phone2)),
                                     print::rule(6, 1, 74, '_'),
                                 });

  run_category_report({page, detail, title_block, stamps, title, [&] {
                         // Each string that detail shows has to be set again here; one left out
                         // would keep the previous person's text.
                         city = city_line();
                         label1 = label_with_colon(NAM.PHONE_LABEL1);
                         phone1 = print::phone_text(NAM.PHONE_1.view());
                         label2 = label_with_colon(NAM.PHONE_LABEL2);
                         phone2 = print::phone_text(NAM.PHONE_2.view());
                       }});
}

}  // namespace kithly::reports
