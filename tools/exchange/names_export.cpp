/*
 * Writes a CSV header, then one row for each person that for_each_person hands over.
 */
#include "exchange/names_export.h"

#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "exchange/people_list.h"

namespace kithly::exchange {

bool export_names(store::KeyedFile& names, const book::NamesBuffer& buffer, std::ostream& out,
                  std::vector<std::uint32_t>& damaged, std::string& error) {
  out << csv_row(names_csv_header());
  auto row = [&out](const book::NamesBuffer& person, std::uint32_t) {
    out << csv_row(names_csv_values(person));
  };
  if (!for_each_person(names, buffer, row, damaged, error)) return false;
  // A stream that has failed stays failed, so one check after the last row covers the header and
  // the rows.
  if (!out) {
    error = "cannot write the output";
    return false;
  }
  return true;
}

}  // namespace kithly::exchange
