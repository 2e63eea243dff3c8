#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book/program_files.h"
#include "exchange/people_import.h"
#include "exchange/rejects_file.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"

// Adding the people of a vCard file (vcard_import.h) to NAMES: every card that can be read,
// in one batch, with the cards that cannot be read kept in a rejects file.
namespace kithly::exchange {

struct VcardImportSettings {
  bool skip_existing = false;                      // people already in the book are left out
  bool all_or_nothing = false;                     // a card or line left out: no one is imported
  std::function<std::string()> new_uid;            // a UID for a card without one of its own
  std::function<void(const std::string&)> notice;  // handed on as they are found
};

struct VcardImportOutcome {
  // The first kErrorsKept cards and lines left out, in file order; the counts are of all.
  std::vector<std::string> errors;
  std::size_t cards_left_out = 0, lines_left_out = 0;
  std::string read_failure;     // the file could not be read to its end: nothing was imported
  std::string rejects_failure;  // the rejects file could not be kept: nothing was imported
  AddOutcome added;
  static constexpr std::size_t kErrorsKept = 50;

  std::size_t left_out() const { return cards_left_out + lines_left_out; }
  // Whether every card came in.
  bool ok() const {
    return left_out() == 0 && read_failure.empty() && rejects_failure.empty() &&
           added.file_error.empty();
  }
};

// Reads the file once, adding each person as their card is read, with the card as the card
// store keeps it. A card or line that cannot be read is left out, its text written to
// `rejects` (when given, and not all or nothing), which is kept before the people are
// committed. Nothing is imported when the file cannot be read to its end, the rejects file
// cannot be kept, or, all or nothing, anything was left out; the cards after are still read.
// `files` are bound to the program's record buffers; they are opened (or made) with the
// first person.
VcardImportOutcome import_vcards(book::ProgramFiles& files, TextSource& vcards,
                                 TextConversion& conversion, const VcardImportSettings& settings,
                                 RejectsFile* rejects);

}  // namespace kithly::exchange
