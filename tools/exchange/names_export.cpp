#include "exchange/names_export.h"

#include "exchange/csv.h"
#include "exchange/names_csv.h"

namespace kithly::exchange {

namespace {

std::string read_error(const store::KeyedFile& names, const std::string& what) {
  return names.name() + ": " + what + ": " + names.error_text();
}

}  // namespace

bool export_names(store::KeyedFile& names, const book::NamesBuffer& buffer, std::ostream& out,
                  std::string& error) {
  out << csv_row(names_csv_header());
  names.set_start(book::NAM_BY_LNAME);
  if (names.error_code() != store::error::kNone) {
    error = read_error(names, "reading in last-name order");
    return false;
  }
  while (!names.eof()) {
    names.next();
    if (names.error_code() != store::error::kNone) {
      error = read_error(names, "reading in last-name order");
      return false;
    }
    out << csv_row(names_csv_values(buffer));
  }
  for (std::uint32_t number = 1; number <= names.highest_record_number(); ++number) {
    names.get(number);
    if (names.error_code() == store::error::kRecordNotFound) continue;  // a deleted record
    if (names.error_code() != store::error::kNone) {
      error = read_error(names, "reading record " + std::to_string(number));
      return false;
    }
    if (buffer.LNAME.blank() && buffer.FNAME.blank()) out << csv_row(names_csv_values(buffer));
  }
  if (!out) {
    error = "cannot write the output";
    return false;
  }
  return true;
}

}  // namespace kithly::exchange
