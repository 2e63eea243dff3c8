#pragma once

#include <vector>

#include "book/program_files.h"
#include "book/records.h"
#include "exchange/names_import.h"

// Adding people that are already read and checked to NAMES, all or nothing.
namespace kithly::exchange {

// Adds the people in order and every category that CATEGORY does not hold yet, in one
// batch per file; on a failure nothing is kept (row_errors stays empty). `files` are open
// and bound to the program's record buffers.
ImportOutcome add_people(book::ProgramFiles& files, const std::vector<book::NamesBuffer>& people);

}  // namespace kithly::exchange
