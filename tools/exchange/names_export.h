#pragma once

#include <ostream>
#include <string>

#include "book/records.h"
#include "store/keyed_file.h"

// The people of NAMES written out as CSV (names_csv.h).
namespace kithly::exchange {

// Writes the header and a row per person to `out`: first in NAM:BY_LNAME order, then the
// people that key leaves out (blank last and first names) in record-number order. `names`
// is open and `buffer` is its record buffer. False with `error` set when a read failed.
bool export_names(store::KeyedFile& names, const book::NamesBuffer& buffer, std::ostream& out,
                  std::string& error);

}  // namespace kithly::exchange
