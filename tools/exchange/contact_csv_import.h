#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book/program_files.h"
#include "book/records.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/people_import.h"
#include "exchange/stored_card.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"

// The people of a contacts export (contact_csv_formats.h): each row made a card
// (contact_csv_mapping.h) and the card made a person by the one mapping of vCard properties
// (vcard_import.h), so that a row comes in as the same card in a vCard file would.
namespace kithly::exchange {

// What reading the people of an export hands on as it goes.
struct ContactCsvReading {
  // A person, with the card of their row as the card store keeps it (vcard_import.h).
  std::function<void(const book::NamesBuffer&, const StoredCard&, std::size_t line)> person;
  std::function<void(const std::string&)> notice;  // what was transliterated
  // "line 7: ...": a row that cannot be read, that names no one, or whose person does not
  // fit; it is left out.
  std::function<void(const std::string&)> row_error;
};

// Reads the export once, a row at a time after its header row (abook's has none), handing
// on each person and every error and notice in file order. A failure to read the text to
// its end is left to the caller (TextSource::failure).
void read_contact_csv_people(TextSource& text, ContactCsvFormat format, TextConversion& conversion,
                             const ContactCsvReading& to);

struct ContactCsvImportOutcome {
  std::vector<std::string> errors;  // the first kErrorsKept
  std::size_t left_out = 0;         // rows left out, each with an error
  std::string read_failure;         // the file could not be read to its end: nothing imported
  AddOutcome added;                 // a file error: nothing was imported
  static constexpr std::size_t kErrorsKept = 50;
};

// Adds every person of the export that can be read to NAMES in one batch, each with the card
// of their row, under a UID from `new_uid`; the rows that cannot are left out and named.
// Notices go to `notice` as they are found. `files` are bound to the program's record
// buffers; they are opened (or made) with the first person.
ContactCsvImportOutcome import_contact_csv(book::ProgramFiles& files, TextSource& text,
                                           ContactCsvFormat format, TextConversion& conversion,
                                           bool skip_existing,
                                           const std::function<std::string()>& new_uid,
                                           const std::function<void(const std::string&)>& notice);

}  // namespace kithly::exchange
