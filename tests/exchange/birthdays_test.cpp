#include <gtest/gtest.h>

#include "base/utf8.h"
#include "exchange/birthday_calendar.h"
#include "exchange/birthdays_ahead.h"

namespace kithly::exchange {
namespace {

book::NamesBuffer born(const char* name, int year, int month, int day) {
  book::NamesBuffer p;
  p.FULL_NAME = name;
  p.BDAY = base::to_day_number(year, month, day);
  return p;
}

TEST(BirthdaysAhead, TheNextDaysAcrossTheNewYearWithTheAgeTurned) {
  const base::Date today{2026, 12, 20};
  struct Case {
    book::NamesBuffer person;
    int days;
    const char* line;  // nullptr: not within the days
  };
  const Case cases[] = {
      {born("Anne Smith", 1970, 12, 20), 14, "Sun Dec 20  today        Anne Smith  turns 56"},
      {born("Bob Jones", 1990, 12, 21), 14, "Mon Dec 21  tomorrow     Bob Jones  turns 36"},
      {born("Cy Young", 2000, 1, 3), 14, "Sun Jan  3  in 14 days   Cy Young  turns 27"},
      {born("Cy Young", 2000, 1, 3), 13, nullptr},
      {born("Di Ross", 1900, 12, 25), 14, "Fri Dec 25  in 5 days    Di Ross  turns ?"},
      {born("Ed Lamb", 1999, 12, 19), 366, "Sun Dec 19  in 364 days  Ed Lamb  turns 28"},
      {born("Flo Hart", 1996, 2, 29), 70, "Sun Feb 28  in 70 days   Flo Hart  turns 31"},
      {book::NamesBuffer(), 366, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<BirthdayAhead> ahead = birthday_ahead(c.person, today, c.days);
    if (!c.line) {
      EXPECT_FALSE(ahead) << c.person.FULL_NAME.clip();
      continue;
    }
    ASSERT_TRUE(ahead) << c.line;
    EXPECT_EQ(birthday_line(*ahead), c.line);
  }
}

TEST(BirthdayCalendar, AYearlyAllDayEventForEachBirthday) {
  std::string calendar = birthday_calendar(
      {calendar_birthday(born("Anne Smith", 1970, 2, 28)),
       calendar_birthday(born("Di Ross", 1900, 7, 4)),
       calendar_birthday(born("Flo Hart", 1996, 2, 29)), calendar_birthday(book::NamesBuffer())},
      "20261220T080000Z");
  EXPECT_TRUE(calendar.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:"));
  EXPECT_TRUE(calendar.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
  EXPECT_NE(calendar.find("DTSTAMP:20261220T080000Z\r\nDTSTART;VALUE=DATE:19700228\r\n"
                          "DTEND;VALUE=DATE:19700301\r\nRRULE:FREQ=YEARLY\r\n"
                          "SUMMARY:Birthday: Anne Smith (1970)\r\n"),
            std::string::npos);
  EXPECT_NE(calendar.find("DTSTART;VALUE=DATE:19000704\r\nDTEND;VALUE=DATE:19000705\r\n"
                          "RRULE:FREQ=YEARLY\r\nSUMMARY:Birthday: Di Ross\r\n"),
            std::string::npos);
  EXPECT_NE(calendar.find("DTSTART;VALUE=DATE:19960229\r\nDTEND;VALUE=DATE:19960301\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"),
            std::string::npos);
  std::size_t events = 0;
  for (std::size_t at = 0; (at = calendar.find("BEGIN:VEVENT", at)) != std::string::npos; ++at)
    ++events;
  EXPECT_EQ(events, 3u);
}

// RFC 5545 lines are at most 75 octets; a fold goes before a character, never inside one.
TEST(BirthdayCalendar, ALongSummaryIsFoldedAt75OctetsBetweenCharacters) {
  const std::string names[] = {
      "ÃÃ¤Ã¶Ã¼Ã©Ã§Ã±Ã¡Ã­Ã³ "
      "Ã. ÃÃºÃ±Ã©z-MÃ¼lÃ©rÃ§Ã Ã¨"
      "Ã¬Ã²Ã¹Ã¢Ãª",  // Åäöüéçñáíó É. Ñúñéz-Mülérçàèìòùâê
      "å±±ç°å¤ªé ãã "
      "æ±äº¬é½åä»£ç°åº "
      "ä¸¸ã®åä¸ä¸ç® ð",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string calendar =
        birthday_calendar({{name, base::to_day_number(1970, 3, 15)}}, "20261220T080000Z");
    const std::string summary = "SUMMARY:Birthday: " + name + " (1970)";
    std::size_t folds = 0;
    std::string unfolded;
    for (std::size_t at = 0; at < calendar.size();) {
      const std::size_t end = calendar.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      std::string_view line(calendar.data() + at, end - at);
      EXPECT_LE(line.size(), 75u) << line;
      for (std::string_view rest = line; !rest.empty();)
        ASSERT_TRUE(base::utf8::take(rest)) << "a character cut in " << line;
      if (line.starts_with(' ')) {
        ++folds;
        unfolded += line.substr(1);
      } else {
        unfolded += "\n" + std::string(line);
      }
      at = end + 2;
    }
    EXPECT_GE(folds, 1u);
    EXPECT_NE(unfolded.find("\n" + summary + "\n"), std::string::npos) << unfolded;
  }
}

}  // namespace
}  // namespace kithly::exchange
