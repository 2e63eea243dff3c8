#pragma once

#include "book/program_files.h"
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
// fit rolls back what was added, and the rows after it are still checked. `files` are bound
// to the program's record buffers; they are opened (or made) with the first person.
ImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                           const NamesCsvOptions& options, bool skip_existing);

}  // namespace kithly::exchange
