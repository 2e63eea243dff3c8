#pragma once

#include <optional>
#include <string>
#include <string_view>

// Dates as the contacts exports write them, turned into vCard 4.0 dates: "19801023", or
// "--1023" for one without a year.
namespace kithly::exchange {

// YYYY-MM-DD, YYYYMMDD, --MM-DD and --MMDD (blanks around them left out), and M/D/YYYY as
// Outlook's English export writes it (read D/M/YYYY when the first number cannot be a
// month); nullopt for anything else, and for a day that no month has.
std::optional<std::string> vcard_date(std::string_view text);

// A date given as three numbers, as Thunderbird writes it; the year may be empty.
std::optional<std::string> vcard_date(std::string_view year, std::string_view month,
                                      std::string_view day);

}  // namespace kithly::exchange
