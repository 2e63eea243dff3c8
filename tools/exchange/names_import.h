#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book/program_files.h"
#include "book/records.h"
#include "exchange/csv_import.h"
#include "exchange/names_csv.h"
#include "exchange/rejects_file.h"
#include "exchange/text_source.h"

// Adding the people of a CSV file (names_csv.h) to NAMES: every row that fits, in one batch,
// with the rows that do not kept in a rejects file.
namespace kithly::exchange {

// Reads the file once, adding each person that fits as their row is read. A row that does not
// fit is left out, its text written to `rejects` (when given, and not all or nothing) after
// the header row's, which is kept before the people are committed (finish_csv_import). With
// ignore_unknown, the values of a row's columns that are not fields of NAMES are kept in the
// person's entry of the card store, under a UID from `new_uid`. `files` are bound to the
// program's record buffers; they are opened (or made) with the first person.
CsvImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                              const NamesCsvOptions& options, const CsvImportSettings& settings,
                              RejectsFile* rejects);

// The card store's entry (stored_card.h) of a person whose row, on `line`, had such values:
// each kept as X-CSV (kept_csv_column.h), which no part of the record owns.
std::string unknown_columns_payload(const book::NamesBuffer& person,
                                    const std::vector<UnknownValue>& unknown, std::size_t line,
                                    const std::string& uid);

}  // namespace kithly::exchange
