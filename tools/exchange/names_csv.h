#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"

// People as rows of comma-separated values in UTF-8: a column per field of the NAMES record
// in record order, named as the field, and MEMO last.
namespace kithly::exchange {

std::vector<std::string> names_csv_header();
// Every value without its trailing blanks; BDAY as YYYY-MM-DD, empty when there is none;
// the memo as its lines joined by CRLF, the empty lines at its end left out.
std::vector<std::string> names_csv_values(const book::NamesBuffer& person);

struct ImportError {
  std::size_t line = 0;
  std::size_t column = 0;   // from 1; 0 when the whole row is meant
  std::string column_name;  // empty when unknown
  std::string message;
  // "line 4, column 11 (BDAY): ..."
  std::string text() const;
};

// Reads the people of such a file in file order, each as the names form would store it,
// and hands each row that fits to `take` with its line. Every row is checked; the errors
// come back in file order. Columns may come in any order; a missing column leaves its
// field blank, except FULL_NAME, CSZ, MONTH, DAY, MO_NAME and PAUSE, which are then
// derived as the names form derives them. The category is stored in capitals; memo lines
// longer than a memo line are wrapped at a word.
std::vector<ImportError> read_names_csv(
    std::string_view csv,
    const std::function<void(const book::NamesBuffer&, std::size_t line)>& take);

}  // namespace kithly::exchange
