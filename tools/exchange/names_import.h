#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book/program_files.h"
#include "book/records.h"
#include "exchange/names_csv.h"
#include "exchange/people_import.h"
#include "exchange/text_source.h"

// Adding the people of a CSV file (names_csv.h) to NAMES, all or nothing.
namespace kithly::exchange {

struct ImportOutcome {
  NamesCsvOutcome read;  // rows that do not fit: nothing was imported
  AddOutcome added;      // a file error: nothing was imported
  bool ok() const { return read.errors.empty() && added.file_error.empty(); }
};

// Reads the file once, adding each person that fits as its row is read; a row that does not
// fit rolls back what was added, and the rows after it are still checked. With
// ignore_unknown, the values of a row's columns that are not fields of NAMES are kept in the
// person's entry of the card store, under a UID from `new_uid`. `files` are bound to the
// program's record buffers; they are opened (or made) with the first person.
ImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                           const NamesCsvOptions& options, bool skip_existing,
                           const std::function<std::string()>& new_uid);

// The card store's entry (stored_card.h) of a person whose row, on `line`, had such values:
// each kept as X-CSV (kept_csv_column.h), which no part of the record owns.
std::string unknown_columns_payload(const book::NamesBuffer& person,
                                    const std::vector<UnknownValue>& unknown, std::size_t line,
                                    const std::string& uid);

}  // namespace kithly::exchange
