#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the import makes of single vCard values: birthdays, labels, what a value looks like.
namespace kithly::exchange {

// The parts of a structured value between the separators that are not escaped, as written.
std::vector<std::string_view> vcard_parts(std::string_view value, char separator);
// `text` with A-Z in small letters.
std::string lower_case(std::string_view text);
// The parts that are not empty, joined by `separator`.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);
// The lines of `text` as one line, joined by ", ".
std::string one_line(std::string_view text);
// Without blanks and tabs around it.
std::string trimmed_text(std::string_view text);

struct VcardBirthday {
  int year = 0;  // 1900 when the card gives none
  int month = 0;
  int day = 0;
  bool year_given = true;
};
// BDAY as YYYYMMDD, YYYY-MM-DD (a time after it left out), or without a year --MMDD or
// --MM-DD; `year_omitted` (Apple's X-APPLE-OMIT-YEAR) sets the year aside. Nullopt when it
// is none of these; the date itself is not checked.
std::optional<VcardBirthday> vcard_birthday(std::string_view value, bool year_omitted);

// Properties that only describe the card or how a program shows it, or hold what the
// record cannot show (a picture, a key): kept with the card, never shown.
bool is_kept_unshown(std::string_view name);
// Properties that belong to another of their group (itemN.X-ABLabel, itemN.X-ABADR): they
// go where it goes.
bool follows_its_group(std::string_view name);

// The label of an X-ABLabel value: Apple's own labels ("_$!<Mobile>!$_") as their word.
std::string phone_label_of(std::string_view value);

// A label for a property the record has no field or known label for: "Anniversary",
// "Time zone", "Spouse" for X-EVOLUTION-SPOUSE (an X- name without its program's word).
std::string property_label(std::string_view name);

// Whether a name is only an e-mail address or a phone number, as cards without a name
// give one.
bool looks_like_email_address(std::string_view text);
bool looks_like_phone_number(std::string_view text);

}  // namespace kithly::exchange
