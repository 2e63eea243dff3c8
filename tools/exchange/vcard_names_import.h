#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book/program_files.h"
#include "exchange/people_import.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"

// Adding the people of a vCard file (vcard_import.h) to NAMES, all or nothing.
namespace kithly::exchange {

struct VcardImportOutcome {
  // The first kErrorsKept errors of the file's lines and of its cards; `errors` counts all.
  std::vector<std::string> line_errors, card_errors;
  std::size_t errors = 0;
  std::string read_failure;  // the file could not be read to its end
  AddOutcome added;          // a file error: nothing was imported
  static constexpr std::size_t kErrorsKept = 50;

  bool ok() const { return errors == 0 && read_failure.empty() && added.file_error.empty(); }
  // The first `count` errors, those of the lines first.
  std::vector<std::string> first_errors(std::size_t count) const;
};

// Reads the file once, adding each person as their card is read; an error, or a failure to
// read the file to its end, rolls back what was added, and the cards after an error are
// still checked. Notices go to `notice` as they are found. `files` are bound to the
// program's record buffers; they are opened (or made) with the first person.
VcardImportOutcome import_vcards(book::ProgramFiles& files, TextSource& vcards,
                                 TextConversion& conversion, bool skip_existing,
                                 const std::function<void(const std::string&)>& notice);

}  // namespace kithly::exchange
