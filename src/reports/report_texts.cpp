/*
 * Supplies the texts that several reports print, either as callbacks evaluated at print time or as
 * values computed from the record now in book::NAM. Functions returning a view do not own its
 * characters, so callers use or copy the result before the next record is read.
 */
#include "reports/report_texts.h"

#include "base/dates.h"
#include "book/age_text.h"
#include "book/globals.h"
#include "print/report_format.h"

namespace kithly::reports {

// Captures the string by reference: later assignments show up in print, and the string has to
// outlive the section.
print::FieldValue of(const std::string& report_variable) {
  return [&report_variable] { return std::string_view(report_variable); };
}

print::FieldValue phone_of(const base::Text<13>& record_phone) {
  return [&record_phone] { return print::phone_text(record_phone.view()); };
}

print::Section numbered_footer(int column) {
  return print::Section(2, {print::text(2, column, "PAGE"),
                            print::field(2, column + 5, 3, [shown = std::string()]() mutable {
                              // The lambda keeps the text in its own `shown`, because the returned
                              // view needs storage that survives the call. With `column` 39,
                              // "PAGE" takes columns 39-42 and the number 44-46.
                              shown = print::page_number(book::RPT_PAGE);
                              return std::string_view(shown);
                            })});
}

print::Section blank_footer() {
  return print::Section(1, {});
}

std::string_view city_line() {
  if (book::NAM.ADDRESS.blank() && book::NAM.ADDRESS2.blank())
    return "No address has been entered.";
  return book::NAM.CSZ.view();
}

std::string label_text(const base::Text<17>& label) {
  return print::fit(print::without_leading_blanks(label.view()), 17);
}

std::string label_with_colon(const base::Text<17>& label) {
  return print::fit(std::string(print::without_blanks(label.view())) + ":", 17);
}

std::string_view phone_or_na(const base::Text<13>& phone) {
  std::string_view shown = print::phone_text(phone.view());
  // Both texts are as wide as the 13-column phone, so the columns stay aligned.
  return shown == "             " ? "     N/A     " : shown;
}

std::string age_today(platform::CivilDate today) {
  std::int32_t birth = book::NAM.BDAY;
  if (base::year_of(birth) == 1900) return "  ?  ";
  return book::age_text(birth, base::to_day_number(today.year, today.month, today.day), 6);
}

std::string_view category_title(bool found) {
  const base::Text<15>& category = found ? book::NAM.CATEGORY : book::CUR_CATEGORY;
  return print::without_leading_blanks(category.view());
}

bool in_current_category() {
  return book::NAM.CATEGORY == book::CUR_CATEGORY;
}

}  // namespace kithly::reports
