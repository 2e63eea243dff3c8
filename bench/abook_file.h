#pragma once

#include <string>

#include "book/records.h"

// abook's own address book file, for running abook on the same people as KITHLY.
namespace kithly::bench {

// The file's opening lines, as abook 0.6 writes them.
std::string abook_file_header();
// The person as entry `index` of the file: name (the company's, or the first address, for
// a person without one), e-mail addresses, address, phones, birthday, category as abook's
// group and the other memo lines as its notes.
std::string abook_entry(const book::NamesBuffer& person, int index);

}  // namespace kithly::bench
