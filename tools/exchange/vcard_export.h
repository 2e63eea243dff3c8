#pragma once

#include <cstdint>
#include <string>

#include "book/records.h"

// A person as a vCard: the record's fields and the labelled memo lines as properties, the
// rest of the memo as NOTE (the table of the README).
namespace kithly::exchange {

enum class VcardVersion { v3_0, v4_0 };

// One card, its lines ending in CRLF. Its UID is made of the
// record number and the person's name and birthday, the same in every export.
std::string vcard_of(const book::NamesBuffer& person, VcardVersion version,
                     std::uint32_t record_number);

}  // namespace kithly::exchange
