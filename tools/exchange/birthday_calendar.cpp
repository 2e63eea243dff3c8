#include "exchange/birthday_calendar.h"

#include <cstdio>

#include "base/code_page_437.h"
#include "base/dates.h"
#include "exchange/content_lines.h"

namespace kithly::exchange {

namespace {

std::string date_value(const base::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

// The same person and birthday give the same UID in every export.
std::string uid(const CalendarBirthday& birthday) {
  // 32-bit FNV-1a over the name and the day number. Any change here gives every event a new UID,
  // and a calendar that already holds the old ones would then take the same birthdays as new
  // events.
  std::uint32_t hash = 2166136261u;
  for (char c : birthday.name + "/" + std::to_string(birthday.birthday)) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the hash
    // would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char text[64];
  std::snprintf(text, sizeof text, "birthday-%s-%08x@kithly",
                date_value(base::from_day_number(birthday.birthday)).c_str(), hash);
  return text;
}

}  // namespace

CalendarBirthday calendar_birthday(const book::NamesBuffer& person) {
  // A person without a full name goes under the company.
  std::string name = person.FULL_NAME.blank() ? person.COMPANY.clip() : person.FULL_NAME.clip();
  return {base::cp437_to_utf8(name), person.BDAY};
}

std::string birthday_calendar(const std::vector<CalendarBirthday>& birthdays,
                              const std::string& stamp) {
  std::string out;
  auto line = [&out](const std::string& text) { out += folded_line(text); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line("PRODID:-//KITHLY//Birthdays//EN");
  line("CALSCALE:GREGORIAN");
  for (const CalendarBirthday& b : birthdays) {
    base::Date date = base::from_day_number(b.birthday);
    // Year 0 marks a day number that is not a date; such a person gets no event.
    if (date.year == 0) continue;
    // DTEND is exclusive, so an all-day event ends on the day after: 20240229 to 20240301.
    base::Date after = base::from_day_number(b.birthday + 1);
    if (after.year == 0) after = {date.year + 1, 1, 1};
    bool leap_day = date.month == 2 && date.day == 29;
    std::string summary = "Birthday: " + b.name;
    if (date.year != 1900) summary += " (" + std::to_string(date.year) + ")";
    line("BEGIN:VEVENT");
    line("UID:" + uid(b));
    line("DTSTAMP:" + stamp);
    line("DTSTART;VALUE=DATE:" + date_value(date));
    line("DTEND;VALUE=DATE:" + date_value(after));
    // A plain yearly rule would skip the years without a 29 February; day -1 of month 2 is the
    // last day of February in each year.
    line(leap_day ? "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1" : "RRULE:FREQ=YEARLY");
    line("SUMMARY:" + escaped_text(summary));
    line("CATEGORIES:BIRTHDAY");
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
  }
  line("END:VCALENDAR");
  return out;
}

}  // namespace kithly::exchange
