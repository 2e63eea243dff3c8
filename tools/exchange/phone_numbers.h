#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "book/records.h"

// The phone fields hold a number only in their picture's form, "(202)555-0147".
namespace kithly::exchange {

// `number` in the picture's form when it is one of the common spellings of a ten-digit
// North American number ("202-555-0147", "(202) 555-0147", "202.555.0147",
// "+1 202 555 0147", "2025550147"), whose area code and exchange start with 2 to 9, or
// already in the form the field stores; nullopt for any other number, which the picture
// would cut or change.
std::optional<std::string> phone_in_picture(std::string_view number);

enum class PhoneField { home, work, first, second };

// The phone field of NAMES named `field_name` (H_PHONE, W_PHONE, PHONE_1, PHONE_2).
std::optional<PhoneField> phone_field_named(std::string_view field_name);

// The memo label of a number of `field` that has no place in the field: "Home phone",
// "Work phone", or the field's own label (else "Phone") for the two further phones.
std::string phone_memo_label(const book::NamesRecord& person, PhoneField field);

// Stores `number` (code page 437, without trailing blanks) in `field` in the picture's
// form, or, when it has none, blanks the field and adds the number to the memo as a
// labelled line. False, with the person unchanged, when the memo has no room for it.
bool store_phone(book::NamesBuffer& person, PhoneField field, std::string_view number);

}  // namespace kithly::exchange
