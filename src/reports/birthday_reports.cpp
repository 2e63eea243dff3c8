#include <cctype>

#include "book/globals.h"
#include "book/month_names.h"
#include "print/report_devices.h"
#include "print/report_format.h"
#include "print/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"
#include "screen/program_today.h"

namespace kithly::reports {

using book::NAM;

namespace {

// The report variables of a birthday detail.
struct BirthdayVariables {
  // Bound when the variables are made; the same clock serves both the age and the stamps.
  platform::Clock& clock = print::report_platform().clock;
  print::Stamps stamps;
  std::string city;
  std::string age;

  // Works from the record now in NAM, so it has to run again for each one. The age is the one
  // reached on program_today's date, kept as text because the detail's field needs text that
  // outlasts the call.
  void prepare() {
    city = city_line();
    age = age_today(screen::program_today(clock));
  }
};

// The lambda captures nothing and reads NAM.DAY when the detail prints, so a field built before
// the run serves each record in turn.
print::FieldValue day_field() {
  return [] { return print::day_of_month(NAM.DAY); };
}

print::Section month_banner(const std::string& banner_month) {
  return print::Section(8, {
                               print::text(7, 1, "*******"),
                               print::field(7, 9, 9, of(banner_month)),
                               print::text(7, 19, "*******"),
                               print::rule(8, 1, 79, '*'),
                           });
}

// The month banners of the two banner reports: the month's name of the record that
// opens the group, centred.
void run_banner_report(const print::PageLayout& page, const print::Section& detail,
                       BirthdayVariables& v, std::function<bool()> select) {
  // Declared before banner so that it outlives it; each group header writes it afresh.
  std::string banner_month;
  const print::Section banner = month_banner(banner_month);
  // The break value has to be a string, so MONTH 3 becomes "3", and a record giving "4" opens the
  // next group. This relies on the key keeping the records of a month together; in another order a
  // month could get several banners.
  print::run_report({.key = book::NAM_BY_MONTH,
                     .page = &page,
                     .detail = &detail,
                     .select = std::move(select),
                     .prepare = [&] { v.prepare(); },
                     .stamp = [&] { v.stamps.take(v.clock); },
                     .break_value = [] { return std::to_string(NAM.MONTH); },
                     .group_header =
                         [&](print::ReportRun& run) {
                           // Must be set before the banner prints, or the banner would show the
                           // previous group's month. When no record passes the selection, the
                           // first group header works from a blank buffer, and so from a blank
                           // MO_NAME.
                           banner_month =
                               print::centred_month(print::without_blanks(NAM.MO_NAME.view()));
                           // Handing back print's result is what lets F4 end the report from
                           // inside a group header.
                           return run.print(banner);
                         }});
}

// PICKED_MONTH read as a number: leading blanks, then digits; anything else counts 0.
int picked_month() {
  // Builds the number digit by digit: 12 gives 1, then 1 * 10 + 2 = 12.
  std::string_view text = print::without_leading_blanks(book::PICKED_MONTH.view());
  int month = 0;
  for (char c : text) {
    // The cast matters because a plain char above 127 may be negative, which isdigit does not
    // accept. Reading stops at the first character that is not a digit and keeps what came before:
    // 7x gives 7, an empty field 0.
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    month = month * 10 + (c - '0');
  }
  return month;
}

}  // namespace

void ALL_BDAY_RPT() {
  BirthdayVariables v;
  const print::PageLayout page{49,
                               print::Section(6,
                                              {
                                                  print::field(1, 1, 8, of(v.stamps.date)),
                                                  print::field(1, 72, 7, of(v.stamps.time)),
                                                  print::text(3, 36, "Birthdays"),
                                                  print::text(5, 7, "Day"),
                                                  print::text(5, 18, "Name/Address"),
                                                  print::rule(6, 1, 79, '_'),
                                              }),
                               blank_footer()};
  const print::Section detail(6, {
                                     print::field(2, 8, 2, day_field()),
                                     print::field(2, 15, 34, of(NAM.FULL_NAME)),
                                     print::text(2, 58, "Home:"),
                                     print::field(2, 64, 13, phone_of(NAM.H_PHONE)),
                                     print::field(3, 15, 30, of(NAM.ADDRESS)),
                                     print::text(3, 58, "Work:"),
                                     print::field(3, 64, 13, phone_of(NAM.W_PHONE)),
                                     print::field(4, 15, 30, of(NAM.ADDRESS2)),
                                     print::field(5, 15, 35, of(v.city)),
                                     print::text(5, 53, "Age today:"),
                                     print::field(5, 65, 6, of(v.age)),
                                     print::rule(6, 17, 49, '_'),
                                 });
  // A null function leaves select empty, which the plan takes as every record of the key.
  run_banner_report(page, detail, v, nullptr);
}

// Filters by category but still reads in month order, so the groups are months and the category
// appears only in the page header.
void CAT_BDAY_RPT() {
  BirthdayVariables v;
  const print::PageLayout page{49,
                               print::Section(6,
                                              {
                                                  print::field(1, 1, 8, of(v.stamps.date)),
                                                  print::field(1, 72, 7, of(v.stamps.time)),
                                                  print::text(2, 27, "Birthdays for"),
                                                  print::field(2, 41, 15, of(book::CUR_CATEGORY)),
                                                  print::text(5, 8, "Day"),
                                                  print::text(5, 18, "Name/Address"),
                                                  print::rule(6, 1, 79, '_'),
                                              }),
                               blank_footer()};
  const print::Section detail(6, {
                                     print::field(2, 8, 2, day_field()),
                                     print::field(2, 15, 34, of(NAM.FULL_NAME)),
                                     print::text(2, 58, "Home:"),
                                     print::field(2, 64, 13, phone_of(NAM.H_PHONE)),
                                     print::field(3, 15, 30, of(NAM.ADDRESS)),
                                     print::text(3, 58, "Work:"),
                                     print::field(3, 64, 13, phone_of(NAM.W_PHONE)),
                                     print::field(4, 15, 30, of(NAM.ADDRESS2)),
                                     print::field(5, 15, 35, of(v.city)),
                                     print::text(5, 53, "Age today:"),
                                     print::field(5, 64, 6, of(v.age)),
                                     print::rule(6, 19, 45, '_'),
                                 });
  // The whole month key is read to find the category's people, since they are scattered through
  // it.
  run_banner_report(page, detail, v, in_current_category);
}

void BDAY_MO_RPT() {
  BirthdayVariables v;
  // Read once and copied into the select lambda, so the choice holds for the whole report. A pick
  // with no leading digit gives 0, and the title then starts empty.
  const int month = picked_month();
  // Until a person of the month is read the title comes from the chosen month.
  std::string month_title = month >= 1 && month <= 12 ? std::string(book::month_name(month)) : "";

  const print::PageLayout page{44,
                               print::Section(10,
                                              {
                                                  print::field(1, 1, 8, of(v.stamps.date)),
                                                  print::field(1, 72, 7, of(v.stamps.time)),
                                                  print::field(5, 32, 9, of(month_title)),
                                                  print::text(5, 42, "Birthdays"),
                                                  print::text(9, 9, "Day"),
                                                  print::text(9, 20, "Name/Address"),
                                                  print::rule(10, 1, 79, '*'),
                                              }),
                               numbered_footer(36)};
  const print::Section detail(6, {
                                     print::field(2, 9, 2, day_field()),
                                     print::field(2, 16, 34, of(NAM.FULL_NAME)),
                                     print::text(2, 57, "Home:"),
                                     print::field(2, 63, 13, phone_of(NAM.H_PHONE)),
                                     print::field(3, 16, 30, of(NAM.ADDRESS)),
                                     print::text(3, 57, "Work:"),
                                     print::field(3, 63, 13, phone_of(NAM.W_PHONE)),
                                     print::field(4, 16, 30, of(NAM.ADDRESS2)),
                                     print::field(5, 16, 35, of(v.city)),
                                     print::text(5, 52, "Age today:"),
                                     print::field(5, 63, 6, of(v.age)),
                                     print::rule(6, 15, 52, '_'),
                                 });

  // There is no break value, so the page header carries the month. select skips the other months,
  // but the key is still read from its first entry to its end.
  print::run_report({.key = book::NAM_BY_MONTH,
                     .page = &page,
                     .detail = &detail,
                     .select = [month] { return NAM.MONTH == month; },
                     .prepare =
                         [&] {
                           v.prepare();
                           // Replaces the starting title with the record's own month name, which
                           // page headers printed after this then show.
                           month_title = print::without_leading_blanks(NAM.MO_NAME.view());
                         },
                     .stamp = [&] { v.stamps.take(v.clock); }});
}

}  // namespace kithly::reports
