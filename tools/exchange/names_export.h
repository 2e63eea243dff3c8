#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "book/records.h"
#include "store/keyed_file.h"

// The people of NAMES written out as CSV (names_csv.h).
namespace kithly::exchange {

// Writes the header and a row per person to `out`: first in NAM:BY_LNAME order, then the
// people that key leaves out (blank last and first names) in record-number order. `names`
// is open and `buffer` is its record buffer. Damaged records are left out and their numbers
// added to `damaged`. False with `error` set when a read failed otherwise.
bool export_names(store::KeyedFile& names, const book::NamesBuffer& buffer, std::ostream& out,
                  std::vector<std::uint32_t>& damaged, std::string& error);

}  // namespace kithly::exchange
