#pragma once

#include <string>
#include <string_view>

#include "base/field_types.h"
#include "platform/platform.h"
#include "print/section.h"

// Field values and record preparations that several reports share. The preparations read
// the NAMES record buffer.
namespace kithly::reports {

// A field showing a record field or a report variable as it stands when printed.
template <std::size_t N>
print::FieldValue of(const base::Text<N>& record_field) {
  return [&record_field] { return record_field.view(); };
}
print::FieldValue of(const std::string& report_variable);
// A record phone through the phone picture: blanks when never entered.
print::FieldValue phone_of(const base::Text<13>& record_phone);

// The two footers: a blank line and "PAGE" with the page number at `column` + 5; or a
// blank line alone.
print::Section numbered_footer(int column);
print::Section blank_footer();

// "No address has been entered." when both address lines are blank, else the city line.
std::string_view city_line();
// An extra phone's label with leading blanks removed (the phone lists).
std::string label_text(const base::Text<17>& label);
// The label without its blanks followed by a colon (the address and company lists).
std::string label_with_colon(const base::Text<17>& label);
// "     N/A     " for a phone never entered, else the phone.
std::string_view phone_or_na(const base::Text<13>& phone);
// The age reached today in 6 columns; "  ?  " for a birth year of 1900.
std::string age_today(platform::CivilDate today);
// The title of a category report: the record's category with leading blanks removed, or
// the chosen category when no record of it was found.
std::string_view category_title(bool found);
// True when the record is filed under CUR_CATEGORY, letter case included.
bool in_current_category();

}  // namespace kithly::reports
