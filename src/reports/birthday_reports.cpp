#include <cctype>

#include "data/buffers.h"
#include "data/month_names.h"
#include "reports/report_devices.h"
#include "reports/report_format.h"
#include "reports/report_globals.h"
#include "reports/report_run.h"
#include "reports/report_texts.h"
#include "reports/reports.h"

namespace kithly::reports {

using data::NAM;

namespace {

// The report variables of a birthday detail.
struct BirthdayVariables {
  platform::Clock& clock = report_platform().clock;
  Stamps stamps;
  std::string city;
  std::string age;

  void prepare() {
    city = city_line();
    age = age_today(clock.today());
  }
};

FieldValue day_field() {
  return [] { return day_of_month(NAM.DAY); };
}

Section month_banner(const std::string& banner_month) {
  return Section(8, {
                        text(7, 1, "*******"),
                        field(7, 9, 9, of(banner_month)),
                        text(7, 19, "*******"),
                        rule(8, 1, 79, '*'),
                    });
}

// The month banners of the two banner reports: the month's name of the record that
// opens the group, centred.
void run_banner_report(const PageLayout& page, const Section& detail, BirthdayVariables& v,
                       std::function<bool()> select) {
  std::string banner_month;
  const Section banner = month_banner(banner_month);
  run_report({.key = data::NAM_BY_MONTH,
              .page = &page,
              .detail = &detail,
              .select = std::move(select),
              .prepare = [&] { v.prepare(); },
              .stamp = [&] { v.stamps.take(v.clock); },
              .break_value = [] { return std::to_string(NAM.MONTH); },
              .group_header =
                  [&](ReportRun& run) {
                    banner_month = centred_month(without_blanks(NAM.MO_NAME.view()));
                    return run.print(banner);
                  }});
}

// PICKED_MONTH read as a number: leading blanks, then digits; anything else counts 0.
int picked_month() {
  std::string_view text = without_leading_blanks(PICKED_MONTH.view());
  int month = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    month = month * 10 + (c - '0');
  }
  return month;
}

}  // namespace

void ALL_BDAY_RPT() {
  BirthdayVariables v;
  const PageLayout page{49,
                        Section(6,
                                {
                                    field(1, 1, 8, of(v.stamps.date)),
                                    field(1, 72, 7, of(v.stamps.time)),
                                    text(3, 36, "Birthdays"),
                                    text(5, 7, "Day"),
                                    text(5, 18, "Name/Address"),
                                    rule(6, 1, 79, '_'),
                                }),
                        blank_footer()};
  const Section detail(6, {
                              field(2, 8, 2, day_field()),
                              field(2, 15, 34, of(NAM.FULL_NAME)),
                              text(2, 58, "Home:"),
                              field(2, 64, 13, phone_of(NAM.H_PHONE)),
                              field(3, 15, 30, of(NAM.ADDRESS)),
                              text(3, 58, "Work:"),
                              field(3, 64, 13, phone_of(NAM.W_PHONE)),
                              field(4, 15, 30, of(NAM.ADDRESS2)),
                              field(5, 15, 35, of(v.city)),
                              text(5, 53, "Age today:"),
                              field(5, 65, 6, of(v.age)),
                              rule(6, 17, 49, '_'),
                          });
  run_banner_report(page, detail, v, nullptr);
}

void CAT_BDAY_RPT() {
  BirthdayVariables v;
  const PageLayout page{49,
                        Section(6,
                                {
                                    field(1, 1, 8, of(v.stamps.date)),
                                    field(1, 72, 7, of(v.stamps.time)),
                                    text(2, 27, "Birthdays for"),
                                    field(2, 41, 15, of(CUR_CATEGORY)),
                                    text(5, 8, "Day"),
                                    text(5, 18, "Name/Address"),
                                    rule(6, 1, 79, '_'),
                                }),
                        blank_footer()};
  const Section detail(6, {
                              field(2, 8, 2, day_field()),
                              field(2, 15, 34, of(NAM.FULL_NAME)),
                              text(2, 58, "Home:"),
                              field(2, 64, 13, phone_of(NAM.H_PHONE)),
                              field(3, 15, 30, of(NAM.ADDRESS)),
                              text(3, 58, "Work:"),
                              field(3, 64, 13, phone_of(NAM.W_PHONE)),
                              field(4, 15, 30, of(NAM.ADDRESS2)),
                              field(5, 15, 35, of(v.city)),
                              text(5, 53, "Age today:"),
                              field(5, 64, 6, of(v.age)),
                              rule(6, 19, 45, '_'),
                          });
  run_banner_report(page, detail, v, in_current_category);
}

void BDAY_MO_RPT() {
  BirthdayVariables v;
  const int month = picked_month();
  // Until a person of the month is read the title comes from the chosen month.
  std::string month_title = month >= 1 && month <= 12 ? std::string(data::month_name(month)) : "";

  const PageLayout page{44,
                        Section(10,
                                {
                                    field(1, 1, 8, of(v.stamps.date)),
                                    field(1, 72, 7, of(v.stamps.time)),
                                    field(5, 32, 9, of(month_title)),
                                    text(5, 42, "Birthdays"),
                                    text(9, 9, "Day"),
                                    text(9, 20, "Name/Address"),
                                    rule(10, 1, 79, '*'),
                                }),
                        numbered_footer(36)};
  const Section detail(6, {
                              field(2, 9, 2, day_field()),
                              field(2, 16, 34, of(NAM.FULL_NAME)),
                              text(2, 57, "Home:"),
                              field(2, 63, 13, phone_of(NAM.H_PHONE)),
                              field(3, 16, 30, of(NAM.ADDRESS)),
                              text(3, 57, "Work:"),
                              field(3, 63, 13, phone_of(NAM.W_PHONE)),
                              field(4, 16, 30, of(NAM.ADDRESS2)),
                              field(5, 16, 35, of(v.city)),
                              text(5, 52, "Age today:"),
                              field(5, 63, 6, of(v.age)),
                              rule(6, 15, 52, '_'),
                          });

  run_report({.key = data::NAM_BY_MONTH,
              .page = &page,
              .detail = &detail,
              .select = [month] { return NAM.MONTH == month; },
              .prepare =
                  [&] {
                    v.prepare();
                    month_title = without_leading_blanks(NAM.MO_NAME.view());
                  },
              .stamp = [&] { v.stamps.take(v.clock); }});
}

}  // namespace kithly::reports
