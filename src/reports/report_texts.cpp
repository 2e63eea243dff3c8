#include "reports/report_texts.h"

#include "data/age_text.h"
#include "data/buffers.h"
#include "data/dates.h"
#include "reports/report_format.h"
#include "reports/report_globals.h"

namespace kithly::reports {

FieldValue of(const std::string& report_variable) {
  return [&report_variable] { return std::string_view(report_variable); };
}

FieldValue phone_of(const data::Text<13>& record_phone) {
  return [&record_phone] { return phone_text(record_phone.view()); };
}

Section numbered_footer(int column) {
  return Section(
      2, {text(2, column, "PAGE"), field(2, column + 5, 3, [shown = std::string()]() mutable {
            shown = page_number(RPT_PAGE);
            return std::string_view(shown);
          })});
}

Section blank_footer() {
  return Section(1, {});
}

std::string_view city_line() {
  if (data::NAM.ADDRESS.blank() && data::NAM.ADDRESS2.blank())
    return "No address has been entered.";
  return data::NAM.CSZ.view();
}

std::string label_text(const data::Text<17>& label) {
  return fit(without_leading_blanks(label.view()), 17);
}

std::string label_with_colon(const data::Text<17>& label) {
  return fit(std::string(without_blanks(label.view())) + ":", 17);
}

std::string_view phone_or_na(const data::Text<13>& phone) {
  std::string_view shown = phone_text(phone.view());
  return shown == "             " ? "     N/A     " : shown;
}

std::string age_today(platform::CivilDate today) {
  std::int32_t birth = data::NAM.BDAY;
  if (data::year_of(birth) == 1900) return "  ?  ";
  return data::age_text(birth, data::to_day_number(today.year, today.month, today.day), 6);
}

std::string_view category_title(bool found) {
  const data::Text<15>& category = found ? data::NAM.CATEGORY : CUR_CATEGORY;
  return without_leading_blanks(category.view());
}

bool in_current_category() {
  return data::NAM.CATEGORY == CUR_CATEGORY;
}

}  // namespace kithly::reports
