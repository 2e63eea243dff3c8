#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "book/program_files.h"
#include "exchange/names_csv.h"

// Adding the people of a CSV file (names_csv.h) to NAMES, all or nothing.
namespace kithly::exchange {

struct ImportOutcome {
  std::vector<ImportError> row_errors;  // rows that do not fit: nothing was imported
  std::string file_error;               // a file operation failed: nothing was imported
  std::size_t people = 0;               // people added
  std::size_t categories = 0;           // categories added to CATEGORY
  bool ok() const { return row_errors.empty() && file_error.empty(); }
};

// Checks every row first; when all fit, adds the people in file order and every category
// that CATEGORY does not hold yet, in one batch per file. `files` are open and bound to
// the program's record buffers.
ImportOutcome import_names(book::ProgramFiles& files, std::string_view csv);

}  // namespace kithly::exchange
